// Visibility of the grid layer's classes: screens in the plug-in and tests share them, so they keep
// the default visibility like the other platform layers.
#pragma once

#define GRID_API __attribute__((visibility("default")))
