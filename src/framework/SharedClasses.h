// Visibility of the classes whose layout the host shares with the library (the numeric edit, the
// print form base): they keep the default visibility inside the otherwise hidden plug-in, so both
// sides see one identity of each.
#pragma once

#define KAVRO_SHARED __attribute__((visibility("default")))
