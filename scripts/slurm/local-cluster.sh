#!/usr/bin/env bash
# A one-node Slurm cluster on this machine, for tests and trials: munge with a key made
# here, slurmctld and slurmd with a generated slurm.conf, all in one folder, on loopback
# only, two CPUs (or what the machine has). Source it, then:
#
#   cluster_start DIR     starts munged, slurmctld and slurmd; exports SLURM_CONF
#   cluster_stop DIR      stops every daemon cluster_start started
#
# Nothing outside DIR is written; the daemons run as the calling user (root here).

cluster_free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

cluster_start() {
  local dir=$1
  mkdir -p "$dir/state" "$dir/spool"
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
