# A real NTP server for the end-to-end tests: chronyd on loopback at a private port,
# serving its own clock and never touching the machine's (-x). Source it after
# desktop.sh (it uses work, pids and wait_for); start_ntp_server PORT.

start_ntp_server() {
    local port=$1 folder=$work/chrony
    mkdir -p "$folder"
    chmod 700 "$folder"
    cat >"$folder/chrony.conf" <<CONF
port $port
bindaddress 127.0.0.1
allow 127.0.0.1
local stratum 1
cmdport 0
bindcmdaddress $folder/chronyd.sock
pidfile $folder/chronyd.pid
driftfile $folder/drift
user $(id -un)
CONF
    chronyd -d -x -U -f "$folder/chrony.conf" >"$folder/chronyd.log" 2>&1 &
    pids+=($!)
    wait_for 10 grep -q "Disabled control of system clock" "$folder/chronyd.log" ||
        fail "chronyd did not start: $(cat "$folder/chronyd.log")"
}
