// The test programs' own heavy headers, beside those of every target.
#include "vostrika_pch.h"

#include <gtest/gtest.h>

#include <QTest>
