// Visibility of the text printer's classes: the host's certificate forms own TRDprint objects that
// the plug-in prints on, so both sides must see one identity of the type.
#pragma once

#define TEXTPRINT_API __attribute__((visibility("default")))
