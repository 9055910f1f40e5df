// Visibility of what must cross the plug-in boundary with one identity (exception types above all):
// the plug-in builds with hidden visibility, so these keep the default one.
#pragma once

#define RTL_API __attribute__((visibility("default")))
