// The counted beep: nothing sounds, but tests can see how many times a refusal beeped.
#include "vcl/WinApi.h"

namespace {
int beeps = 0;
}

void MessageBeep(unsigned)
{
    ++beeps;
}

int MessageBeepCount()
{
    return beeps;
}

void ResetMessageBeepCount()
{
    beeps = 0;
}
