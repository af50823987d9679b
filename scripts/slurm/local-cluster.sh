#!/usr/bin/env bash
# A one-node Slurm cluster on this machine, for tests and trials: munge with a key made
# here, slurmctld and slurmd with a generated slurm.conf, all in one folder, on loopback
# only, two CPUs (or what the machine has).
#
#   scripts/slurm/local-cluster.sh start DIR   starts munged, slurmctld and slurmd with DIR as their home
#   scripts/slurm/local-cluster.sh env DIR     prints the line that points Slurm's commands at it:
#                                              eval "$(scripts/slurm/local-cluster.sh env DIR)"
#   scripts/slurm/local-cluster.sh stop DIR    stops every daemon start started
#
# Sourced (as scripts/proof/slurm.sh does), it only defines cluster_start DIR, which also
# exports SLURM_CONF, and cluster_stop DIR. Nothing outside DIR is written; the daemons run
# as the calling user (root here).

cluster_usage() {
  echo "usage: scripts/slurm/local-cluster.sh start|env|stop DIR" >&2
}

cluster_free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

cluster_start() {
  local dir=$1
  mkdir -p "$dir/state" "$dir/spool"
  # The daemons read their paths from slurm.conf wherever they run: the folder in full.
  dir=$(cd "$dir" && pwd)
  chmod 700 "$dir"
  dd if=/dev/urandom of="$dir/munge.key" bs=1024 count=1 status=none
  chmod 600 "$dir/munge.key"
  munged --force --socket="$dir/munge.socket" --key-file="$dir/munge.key" --log-file="$dir/munged.log" \
    --pid-file="$dir/munged.pid" --seed-file="$dir/munged.seed" || return 1
  local ctld_port slurmd_port cpus
  ctld_port=$(cluster_free_port)
  slurmd_port=$(cluster_free_port)
  cpus=$(nproc)
  cat > "$dir/slurm.conf" <<CONF
ClusterName=arena
SlurmctldHost=localhost(127.0.0.1)
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
AuthType=auth/munge
AuthInfo=socket=$dir/munge.socket
CredType=cred/munge
SlurmUser=$(id -un)
SlurmdUser=$(id -un)
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/slurmctld.pid
SlurmdPidFile=$dir/slurmd.pid
SlurmctldLogFile=$dir/slurmctld.log
SlurmdLogFile=$dir/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
MpiDefault=none
SwitchType=switch/none
JobCompType=jobcomp/none
AccountingStorageType=accounting_storage/none
ReturnToService=2
SchedulerType=sched/backfill
# Start a queued task as soon as a CPU is free: a test cluster has no submission storms to smooth.
SchedulerParameters=batch_sched_delay=0,sched_min_interval=0
MinJobAge=30
NodeName=arena-node NodeHostname=$(hostname) NodeAddr=127.0.0.1 CPUs=$cpus State=UNKNOWN
PartitionName=arena Nodes=ALL Default=YES MaxTime=INFINITE State=UP
CONF
  export SLURM_CONF=$dir/slurm.conf
  slurmctld -i || return 1
  slurmd -N arena-node || return 1
  # Ready once the node is idle.
  local i
  for i in $(seq 1 100); do
    if sinfo -h -N -o '%T' 2>/dev/null | grep -q '^idle'; then return 0; fi
    sleep 0.2
  done
  echo "local cluster: the node never became idle" >&2
  return 1
}

cluster_stop() {
  local dir=$1 name pid i
  for name in slurmd slurmctld munged; do
    [ -f "$dir/$name.pid" ] || continue
    pid=$(cat "$dir/$name.pid")
    kill "$pid" 2>/dev/null || continue
    for i in $(seq 1 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
  done
  return 0
}

# A daemon of DIR that still runs: its name, or nothing.
cluster_running() {
  local dir=$1 name
  for name in slurmd slurmctld munged; do
    if [ -f "$dir/$name.pid" ] && kill -0 "$(cat "$dir/$name.pid")" 2>/dev/null; then
      echo "$name"
      return 0
    fi
  done
  return 1
}

cluster_main() {
  if [ $# -ne 2 ]; then
    cluster_usage
    return 2
  fi
  local command=$1 dir=$2 running
  case $command in
    start)
      if running=$(cluster_running "$dir"); then
        echo "local cluster: $running of $dir runs already (scripts/slurm/local-cluster.sh stop $dir ends it)" >&2
        return 1
      fi
      if ! cluster_start "$dir"; then
        echo "local cluster: could not start; the daemons' logs are in $dir" >&2
        cluster_stop "$dir"
        return 1
      fi
      echo "local cluster: started, one node (arena-node, $(nproc) CPUs) in partition arena; its settings: $SLURM_CONF"
      echo "In every shell that uses it: eval \"\$(scripts/slurm/local-cluster.sh env $dir)\""
      ;;
    env)
      if [ ! -f "$dir/slurm.conf" ]; then
        echo "local cluster: no cluster in $dir (scripts/slurm/local-cluster.sh start $dir makes one)" >&2
        return 1
      fi
      printf 'export SLURM_CONF=%q\n' "$(cd "$dir" && pwd)/slurm.conf"
      ;;
    stop)
      cluster_stop "$dir"
      echo "local cluster: stopped"
      ;;
    *)
      cluster_usage
      return 2
      ;;
  esac
}

# Run, not sourced: do what the command line says.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  cluster_main "$@"
  exit $?
fi
