// The bulk release sheet.
#include <gtest/gtest.h>

#include "LiberacaoFixture.h"
