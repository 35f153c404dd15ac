// The back end ships as one source file; it is compiled once, here, with the
// definitions every user of its header shares (see CMakeLists.txt).
#include <easylogging++.cc>
