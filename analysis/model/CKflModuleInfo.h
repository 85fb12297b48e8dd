#pragma once

#include "analysis/model/CDataStatus.h"
#include "analysis/model/CKflInfoItem.h"
#include "analysis/model/CKflSettingsItem.h"

// The fluorescence module a session was recorded with.
class CKflModuleInfo : public CDataStatus {
public:
    ~CKflModuleInfo() override = default;

    void Reset() {
        CDataStatus::Reset();
        m_info.Reset();
        m_settings.Reset();
    }
    int SetInfo(const CKflInfoItem& info) {
        Reset();
        m_info.CopyFrom(info);
        return 1;
    }
    // Settings belong to a module whose info was read.
    int SetSettings(const CKflSettingsItem& settings) {
        if (m_info.IsPresent() == 0) {
            return 0;
        }
        m_settings.CopyFrom(settings);
        return 1;
    }
    CKflInfoItem GetInfo() const { return m_info; }
    CKflSettingsItem GetSettings() const { return m_settings; }

private:
    CKflInfoItem m_info;
    CKflSettingsItem m_settings;
};
