// The year of a record, which its line does not carry: the session's, and
// one more from the first record whose month is lower than the one before.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/model/CRecordFileReader.h"
#include "platform/testing/ScriptedHost.h"

namespace {

std::string Record(int month, int day) {
    return std::to_string(month) + "\t" + std::to_string(day) +
           "\t9\t30\t5\t4\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300.00\t2.10\t180.50"
           "\t1\t26.40\t9.80\t250.10\t1013\t0\r\n";
}

std::string Session(const std::string& key, const std::string& time) {
    return key + time +
           "\r\n;[HEADER]\r\n;General=0\t21\t1234\t1.80\t2\tAnna\ta@b\r\n"
           ";ProbeInfoGeneral=1\t4\tLeaf\tBroad leaf\t0\t0\t1.00\t2.00\t3.00\r\n"
           ";ProbeInfoVars=1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\r\n"
           ";Recording=0\t0.00\t0.00\t0\t0.00\r\n;[CURRENTDATA]\r\n"
           ";MTH\tDAY\tHR\tMIN\tSEC\tPT\tCO2R\tCO2D\tPAR\tMBR\tMBD\tTC\tLAR\tFLOW\tEVAP\tGS\tLTC"
           "\tTL\tPN\tCI\tATMP\tSC\r\n";
}

std::vector<int> Years(const CDataSession& session) {
    std::vector<int> years;
    for (const GraphPoint& p : session.GetMeasuredPoints()) {
        years.push_back(p.time.wYear);
    }
    return years;
}

TEST(RecordYears, ASessionsRecordsTakeItsYearAcrossNewYear) {
    const std::string path =
        testing::TempDir() + "record-years-" + std::to_string(getpid()) + ".dat";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << ";[FILEHEAD]=1\t2\t1\t0\r\n"
        << Session(";[SESSIONTIME]=", "11\t28\t2003\t9\t30") << Record(11, 30) << Record(12, 31)
        << Record(1, 2) << Session(";[NEWSESSION]=", "5\t4\t1999\t10\t0")
        << Record(5, 4)
        // The month alone moves the year: a date of no year (30 February)
        // too, and 29 February after December whether or not the new year
        // has one.
        << Record(2, 30) << Record(3, 1) << Session(";[NEWSESSION]=", "5\t4\t2024\t10\t0")
        << Record(12, 31) << Record(2, 29) << Record(3, 1)
        << Session(";[NEWSESSION]=", "5\t4\t2003\t10\t0") << Record(12, 31) << Record(2, 29)
        << Record(3, 1);
    platform::ScriptedHost host;
    CRecordFileReader reader(host);
    reader.SetMemoryProbe([] {
        return CSessionGraphPoints::PhysicalMemoryStatus{1ull << 34, 1ull << 33};
    });
    ASSERT_EQ(reader.Open(path, 8000), 1);
    ASSERT_EQ(reader.Load(nullptr, 0), 1);
    ASSERT_EQ(reader.GetSessionCount(), 4);
    EXPECT_EQ(Years(reader.GetSession(0, 0, 0)), (std::vector<int>{2003, 2003, 2004}));
    EXPECT_EQ(Years(reader.GetSession(1, 0, 0)), (std::vector<int>{1999, 0, 2000}));
    EXPECT_EQ(Years(reader.GetSession(2, 0, 0)), (std::vector<int>{2024, 0, 2025}));
    EXPECT_EQ(Years(reader.GetSession(3, 0, 0)), (std::vector<int>{2003, 2004, 2004}));
    reader.Close();
    std::remove(path.c_str());
}

}  // namespace
