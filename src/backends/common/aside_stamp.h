// When a store file was set aside, as the set-aside name carries it: every store moves an
// unreadable file to "<name>.damaged-<stamp>", and a player looking for it finds them alike.
#pragma once

#include <string>

namespace souk {

// The local time now, as "YYYYmmdd-HHMMSS".
std::string aside_stamp();

}  // namespace souk
