#pragma once
// The quick creation's replication of an article, served by the group replay.

namespace exchange {

// Installs the replay as the article quick creation's ReplicacionArticulos (once, by app/).
void InstalaReplicacionGrupo();

}  // namespace exchange
