// Visibility of the view's classes: the host and the picture tests use them from outside the
// library.
#pragma once

#define QTVIEW_API __attribute__((visibility("default")))
