#!/usr/bin/env bash
# Runs a sharded screen on a real one-node Slurm cluster started here: munged
# and, as root, slurmctld and slurmd with a minimal slurm.conf on loopback
# ports in a temporary folder. Submits a 4-shard double screen of a small
# model through tools/slurm/submit_screen.sh, waits for the merge step and
# compares its result byte for byte with the screen run whole on this
# machine; stops the daemons it started. Exits 77 (skipped) with a message
# where Slurm cannot start.
#   slurm_test.sh GATEKIT SOURCE_DIR MODEL WORKDIR
set -uo pipefail
gatekit="$1" source="$2" model="$3" work="$4"

skip() {
  echo "skipped: $*"
  exit 77
}
[ "$(id -u)" -eq 0 ] || skip "slurmctld and slurmd need root"
for program in munged slurmctld slurmd sbatch squeue sacct; do
  command -v "$program" >/dev/null || skip "$program is missing (tools/setup.sh test installs slurm-wlm and munge)"
done
[ -f "$model" ] || skip "the model $model is absent"

rm -rf "$work"
mkdir -p "$work"
chmod 700 "$work"
cluster="$(mktemp -d "$work/cluster.XXXXXX")"
pids=()
stop() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
  done
}
trap stop EXIT

# Ports nobody listens on, from a range that differs per run.
freePort() {
  local port
  for _ in $(seq 100); do
    port=$((20000 + RANDOM % 20000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return
    fi
  done
  echo 0
}

# Munge with a key and a socket of its own.
dd if=/dev/urandom of="$cluster/munge.key" bs=1024 count=1 status=none
chmod 400 "$cluster/munge.key"
mkdir -p "$cluster/munge"
chmod 711 "$cluster/munge"
munged --foreground --force --key-file="$cluster/munge.key" --socket="$cluster/munge/socket" \
  --pid-file="$cluster/munge/pid" --log-file="$cluster/munge/log" --seed-file="$cluster/munge/seed" 2>"$cluster/munged.err" &
pids+=($!)
for _ in $(seq 50); do [ -S "$cluster/munge/socket" ] && break; sleep 0.1; done
[ -S "$cluster/munge/socket" ] || skip "munged did not start: $(cat "$cluster/munge/log" 2>/dev/null)"

host="$(hostname -s)"
cpus=4
mkdir -p "$cluster/state" "$cluster/spool"
cat >"$cluster/slurm.conf" <<CONF
ClusterName=screentest
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$(freePort)
SlurmdPort=$(freePort)
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$cluster/munge/socket
StateSaveLocation=$cluster/state
SlurmdSpoolDir=$cluster/spool
SlurmctldPidFile=$cluster/slurmctld.pid
SlurmdPidFile=$cluster/slurmd.pid
SlurmctldLogFile=$cluster/slurmctld.log
SlurmdLogFile=$cluster/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SchedulerType=sched/builtin
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
MpiDefault=none
MailProg=/bin/true
ReturnToService=2
SlurmdTimeout=30
InactiveLimit=0
KillWait=5
NodeName=$host NodeAddr=127.0.0.1 CPUs=$cpus State=UNKNOWN
PartitionName=screen Nodes=$host Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF="$cluster/slurm.conf"
slurmctld -D -i -f "$SLURM_CONF" 2>"$cluster/slurmctld.err" &
pids+=($!)
slurmd -D -f "$SLURM_CONF" -N "$host" 2>"$cluster/slurmd.err" &
pids+=($!)
ready=0
for _ in $(seq 100); do
  if sinfo -h -o '%T' 2>/dev/null | grep -qx idle; then
    ready=1
    break
  fi
  sleep 0.2
done
if [ "$ready" -ne 1 ]; then
  echo "--- slurmctld.log"; tail -20 "$cluster/slurmctld.log" 2>/dev/null
  echo "--- slurmd.log"; tail -20 "$cluster/slurmd.log" 2>/dev/null
  skip "the cluster did not come up (no idle node)"
fi

# The screen, sharded on the cluster and whole here.
options=(--perturb double --phenotype "$(sed -n 's/^\([A-Za-z0-9_]*\),.*/\1/p' "$model" | sed -n 2p)")
ids=$(bash "$source/tools/slurm/submit_screen.sh" -n 4 -d "$work/out" -g "$gatekit" "$model" "${options[@]}") || {
  echo "submitting failed"
  exit 1
}
read -r array merge <<<"$ids"
echo "array job $array, merge job $merge"
for _ in $(seq 600); do
  [ -z "$(squeue -h -j "$array,$merge" 2>/dev/null)" ] && break
  sleep 0.5
done
if [ -n "$(squeue -h -j "$array,$merge" 2>/dev/null)" ]; then
  echo "the jobs did not finish in 300 s"
  squeue
  exit 1
fi
"$gatekit" screen "$model" "${options[@]}" --quiet >"$work/local.tsv" || exit 1
if ! [ -f "$work/out/screen.tsv" ]; then
  echo "the merge step wrote no screen.tsv"
  cat "$work/out/"*.out 2>/dev/null
  tail -20 "$cluster/slurmctld.log"
  exit 1
fi
for i in 1 2 3 4; do [ -s "$work/out/part-$i.tsv" ] || { echo "part $i is empty"; exit 1; }; done
if ! cmp "$work/local.tsv" "$work/out/screen.tsv"; then
  echo "the cluster's screen differs from the local one"
  exit 1
fi
cat "$work/out/part-"{1,2,3,4}.tsv | cmp - "$work/local.tsv" || exit 1
echo "4 shards on Slurm merged into $(($(wc -l <"$work/local.tsv") - 1)) rows, the same bytes as the local run"
