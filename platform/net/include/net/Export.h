// Visibility of the network layer's classes: its exceptions cross the plug-in boundary.
#pragma once

#define NET_API __attribute__((visibility("default")))
