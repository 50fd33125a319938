// Unpacker for DOS executables compressed by PKLITE (extra-compression, large-model variant).
#include "dosdata/pklite.h"

namespace molverik {

}  // namespace molverik
