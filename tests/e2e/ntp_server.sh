# A real NTP server for the end-to-end tests and the benchmark: chronyd on loopback,
# serving its own clock and never touching the machine's (-x).

# chrony_config FOLDER PORT [ADDRESS]: the configuration of a private chronyd on
# ADDRESS:PORT (default 127.0.0.1), serving all of loopback, whose command socket lies in
# FOLDER ("manual" lets chronyc settime move its time).
chrony_config() {
    cat <<CONF
port $2
bindaddress ${3:-127.0.0.1}
allow 127.0.0.0/8
local stratum 1
manual
cmdport 0
bindcmdaddress $1/chronyd.sock
pidfile $1/chronyd.pid
driftfile $1/drift
user $(id -un)
CONF
}

# start_ntp_server PORT: runs one in the foreground of a background job (uses common.sh).
start_ntp_server() {
    local folder=$work/chrony
    mkdir -p "$folder"
    chmod 700 "$folder"
    chrony_config "$folder" "$1" >"$folder/chrony.conf"
    # -U: a user other than root may run it on a port of its own.
    chronyd -d -x -U -f "$folder/chrony.conf" >"$folder/chronyd.log" 2>&1 &
    pids+=($!)
    wait_for 10 grep -q "Disabled control of system clock" "$folder/chronyd.log" ||
        fail "chronyd did not start: $(cat "$folder/chronyd.log")"
}

# start_nts_server PORT NTS_PORT [NTP_ADDRESS]: the same with Network Time Security, its
# key exchange on TCP NTS_PORT with a certificate for "localhost" made now
# ($work/chrony/cert.pem, which the client is to trust); NTP_ADDRESS is the address the
# key exchange names for the NTP half (default: none, so the client asks the same host).
start_nts_server() {
    local folder=$work/chrony
    mkdir -p "$folder/dump"
    chmod 700 "$folder" "$folder/dump"
    make_certificate localhost "$folder"
    {
        chrony_config "$folder" "$1"
        echo "ntsport $2"
        echo "ntsserverkey $folder/key.pem"
        echo "ntsservercert $folder/cert.pem"
        echo "ntsdumpdir $folder/dump"
        [ -z "${3:-}" ] || echo "ntsntpserver $3"
    } >"$folder/chrony.conf"
    chronyd -d -x -U -f "$folder/chrony.conf" >"$folder/chronyd.log" 2>&1 &
    pids+=($!)
    wait_for 10 grep -q "Disabled control of system clock" "$folder/chronyd.log" ||
        fail "chronyd did not start: $(cat "$folder/chronyd.log")"
}

# make_certificate NAME FOLDER: a self-signed certificate for NAME, FOLDER/cert.pem and
# FOLDER/key.pem.
make_certificate() {
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
        -keyout "$2/key.pem" -out "$2/cert.pem" -days 2 -subj "/CN=$1" \
        -addext "subjectAltName=DNS:$1" 2>/dev/null || fail "openssl made no certificate"
}

# chronyc against the server started above.
ntp_control() { command chronyc -h "$work/chrony/chronyd.sock" "$@"; }
