// Visibility of the form layer's classes: they cross the plug-in boundary (the host links the same
// numeric edit and form classes), so they keep the default visibility.
#pragma once

#define VCL_API __attribute__((visibility("default")))
