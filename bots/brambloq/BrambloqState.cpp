/*
 * Defines the single copy of the tables, queue and task stack that planning and tasks share.
 */
#include "bots/brambloq/BrambloqState.h"

namespace brambloq {

TView View{};
std::int32_t Memory[Columns][Rows];
std::int32_t Dist[Columns][Rows];
std::int32_t Back[Columns][Rows];
TCellQueue Queue;
TTaskStack Tasks;
std::int32_t Changes = 0;
bool Settled = false;

} // namespace brambloq
