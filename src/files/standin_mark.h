// How the stand-in set made by our own tools is told from the DOS game's files.
#pragma once

namespace molverik {

// The song title in the first bytes of the stand-in set's SAVELMA.QRD; the
// tool that makes the set writes it, the program reads it back.
inline constexpr char standin_song_title[] = "molverik stand-in";

}  // namespace molverik
