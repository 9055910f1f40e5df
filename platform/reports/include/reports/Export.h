// Visibility of the report layer's classes: the print form base that the host shares holds a report,
// so both sides must see one identity of every report type.
#pragma once

#define REPORTS_API __attribute__((visibility("default")))
