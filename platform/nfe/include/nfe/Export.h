// Visibility of the tax-document layer's classes: its exception crosses the plug-in boundary.
#pragma once

#define NFE_API __attribute__((visibility("default")))
