/*
 * Creates and copies tasks while counting the live ones. The copy constructor counts too, because
 * every clone later runs the destructor, which subtracts one.
 */
#include "bots/brambloq/Task.h"

namespace brambloq {

namespace {
int LiveTasks = 0;
}

TTask::TTask(std::int16_t kind) : TaskKind(kind) { ++LiveTasks; }
TTask::TTask(const TTask& other) : TaskKind(other.TaskKind) { ++LiveTasks; }
TTask::~TTask() { --LiveTasks; }

std::unique_ptr<TTask> TTask::Clone() const { return std::make_unique<TTask>(*this); }

int TTask::Live() { return LiveTasks; }

TPathTask::TPathTask() : TTask(PathTask) {}

std::unique_ptr<TTask> TPathTask::Clone() const { return std::make_unique<TPathTask>(*this); }

} // namespace brambloq
