#pragma once
// The whole runtime in one include.
#include "platform/vb/Conversion.h"
#include "platform/vb/Currency.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numeric.h"
#include "platform/vb/RandomFile.h"
#include "platform/vb/Regional.h"
#include "platform/vb/RuntimeError.h"
#include "platform/vb/Strings.h"
#include "platform/vb/TextFile.h"
#include "platform/vb/Windows1252.h"
