// Everything of the runtime layer in one include.
#pragma once

#include "rtl/Classes.h"
#include "rtl/Component.h"
#include "rtl/Currency.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "rtl/FormatSettings.h"
#include "rtl/IniFiles.h"
#include "rtl/Object.h"
#include "rtl/Set.h"
#include "rtl/SyncObjs.h"
#include "rtl/SysUtils.h"
#include "rtl/Variant.h"
