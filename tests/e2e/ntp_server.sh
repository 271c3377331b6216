# A real NTP server for the end-to-end tests and the benchmark: chronyd on loopback,
# serving its own clock and never touching the machine's (-x).

# chrony_config FOLDER PORT: the configuration of a private chronyd on 127.0.0.1:PORT
# whose command socket lies in FOLDER ("manual" lets chronyc settime move its time).
chrony_config() {
    cat <<CONF
port $2
bindaddress 127.0.0.1
allow 127.0.0.1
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

# chronyc against the server started above.
ntp_control() { command chronyc -h "$work/chrony/chronyd.sock" "$@"; }
