#pragma once

// A session's time item of a year, for the tests whose records take their
// year from the session.

#include <gtest/gtest.h>

#include <string>

#include "analysis/model/CSessionTimeItem.h"

inline CSessionTimeItem SessionOfYear(int year) {
    CSessionTimeItem item;
    EXPECT_EQ(item.Parse(";[NEWSESSION]=11\t1\t" + std::to_string(year) + "\t0\t0", -1, nullptr),
              1);
    return item;
}
