#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "lib/settings/CFileHelper.h"
#include "lib/settings/ProbeDefinition.h"
#include "platform/ui/Host.h"

// The probe and chamber definitions: built-in ones from fixed tables, the
// user's custom cuvettes from the probe and chamber file "Pelno.hqv", which
// is read whole into memory and scanned entry by entry.
class CHqvFile {
public:
    static constexpr const char* kFileName = "Pelno.hqv";
    static constexpr int kMajor = 1;
    static constexpr int kMinor = 1;
    static constexpr int kMaxEntries = 100;
    static constexpr int kCustomUnsaved = 1000;
    static constexpr int kFirstCustomId = 1001;
    static constexpr int kLastCustomId = 1100;

    // Without a host nothing is shown.
    explicit CHqvFile(const std::string& folder);
    CHqvFile(platform::Host& host, const std::string& folder);
    virtual ~CHqvFile();

    void ClearTexts();
    int SetFolder(const std::string& folder);
    std::string GetFilePath() const { return m_Path; }

    int SetProbeType(int probeType, int flag = 0);
    int SetProbeClassText(int probeClass);
    int GetProbeClass(int probeType, int chamberType);
    int SetKindText(int probeType, int chamberType);
    int SetChamberType(int probeType, int chamberType, int lightType, int prefixFlag);
    int SelectProbe(int probeType, int chamberType);
    int SelectLightSource(int lightType);
    int FindCustomCuvette(int probeType, int id, int lightType, int prefixFlag);

    int Load();
    int CheckFile();
    int ReadIntoMemory();
    int ReadNextEntry();
    void ResetRead();
    int CreateNewFile();
    int DoSave();
    int DoInsertNewRecord();
    int GetNextFreeId();

    static int GetDefaultChamberType(int probeType);
    static int IsLedLightUnit(ProbeDefinition definition);
    static int16_t GetLedTuneRequired(ProbeDefinition previous, ProbeDefinition current,
                                      int previousAddOnType, int currentAddOnType);

    // The definition in hand.
    ProbeDefinition m_Definition;
    // Results of the last SetProbeType, SetChamberType and class lookup.
    int m_ProbeType = 0;
    int m_ChamberType = 0;
    int m_ProbeClass = 0;
    std::string m_ChamberName;
    std::string m_LightSuffix;  // " [LED]" and the like, or empty
    std::string m_ProbeName;
    std::string m_ProbeDescription;
    std::string m_Kind;
    std::string m_ChamberDescription;
    std::string m_ProbeClassText;
    // 1 while the entries are in memory and a scan goes on.
    int m_Loaded = 0;
    int m_Status = 1;
    int m_EntryCount = 0;

private:
    CFileHelper Helper() const;
    void SetNotFound();
    static std::string LightSuffix(int lightType);

    platform::Host* m_host = nullptr;
    std::string m_Path;
    // The in-memory copy of the file and the scan position in it.
    std::string m_Memory;
    size_t m_MemoryPos = 0;
    bool m_MemoryOpen = false;
};
