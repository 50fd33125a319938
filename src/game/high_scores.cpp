// The high-score table: the DOS game's "HISCORE.QRD", its built-in stand-in, showing it and adding an entry.
#include "game/high_scores.h"

namespace molverik {

}  // namespace molverik
