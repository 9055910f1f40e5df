// Visibility of what kavro_shared holds: the plug-in's own units build with hidden visibility, so a
// class whose layout the host shares carries KAVRO_SHARED (class KAVRO_SHARED TNumEdit ...) and
// keeps one identity, type and virtual table on both sides of the plug-in boundary.
#pragma once

#define KAVRO_SHARED __attribute__((visibility("default")))
