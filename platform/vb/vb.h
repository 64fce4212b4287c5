#pragma once
// The language runtime: errors, text, numbers, arrays, Integer, colours.
#include "platform/vb/array.h"
#include "platform/vb/colour.h"
#include "platform/vb/cp1252.h"
#include "platform/vb/error.h"
#include "platform/vb/integer.h"
#include "platform/vb/numbers.h"
#include "platform/vb/text.h"
