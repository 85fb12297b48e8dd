#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "controls/users/CParamDialog.h"
#include "lib/records/CLightUnitCombo.h"
#include "lib/records/CProbeTypeCombo.h"
#include "lib/settings/ProbeDefinition.h"

// "Chamber Parameters": the probe and chamber definition of a parameter set.
// A predefined chamber is only shown; a custom cuvette (chamber type id 1000
// and above) is edited and can be saved into the probe and chamber file. The
// caller takes the definition back after OK with m_bModified set.
class ParamDlgBLine3 : public CParamDialog {
public:
    static constexpr uint32_t IDD = 215;
    static constexpr uint32_t kMenuId = 216;
    static constexpr uint32_t kCheckMessage = 0x561;
    static constexpr int kHelpContext = 10112;
    static constexpr uint32_t kIdSave = 32779;

    static constexpr uint32_t kIdProbeName = 344;
    static constexpr uint32_t kIdChamberBase = 343;
    static constexpr uint32_t kIdNameLabel = 393;
    static constexpr uint32_t kIdName = 303;
    static constexpr uint32_t kIdDescription = 304;
    static constexpr uint32_t kIdLightType = 313;
    static constexpr uint32_t kIdPARFactor = 248;
    static constexpr uint32_t kIdTransFactor = 254;
    static constexpr uint32_t kIdFlowZero = 249;
    static constexpr uint32_t kIdMaxCool = 251;
    static constexpr uint32_t kIdFlowFactor = 250;
    static constexpr uint32_t kIdDeltaCool = 252;
    static constexpr uint32_t kIdMaxPAR = 247;
    static constexpr uint32_t kIdRadFactor = 253;
    static constexpr uint32_t kIdVolume = 341;
    static constexpr uint32_t kIdArea = 342;
    static constexpr uint32_t kIdCustomOptions = 314;

    explicit ParamDlgBLine3(platform::Window* parent);

    // Folder of the probe and chamber file.
    std::string m_AppPath;
    // Given by the parameters editor; the dialog only carries it.
    int m_bConnected = 0;
    // Edited in place.
    ProbeDefinition m_Definition;
    // Text of static 393.
    std::string m_NameLabel;
    // 1 after the start and after a save; 0 after a change the save
    // question covers.
    int m_bNothingToSave = 1;

    // Writes the definition into the probe and chamber file; a custom
    // cuvette not yet saved gets the next free id first. 1 when written.
    int Save();

protected:
    bool OnInitDialog() override;
    bool OnCommandMessage(uintptr_t wParam, intptr_t lParam) override;
    // OK and Cancel offer to save the definition first.
    void OkPressed() override;
    void CancelPressed() override;
    bool OwnButtonPressed(uint32_t id) override;
    int CheckField(uint32_t id, int afterFocusLoss) override;
    void ShowField(uint32_t id) override;
    const std::vector<uint32_t>& CheckOrder() const override;
    bool ChecksOnLeaving(uint32_t id) override;

private:
    void Refresh(int bReloadNames);
    // The light type chosen in list 313 and the factors that go with it.
    void ApplyLightType();
    void OnChamberBase();
    void OnCustomOptions();
    void OnSaveCommand();
    // IDYES, IDNO or IDCANCEL; IDNO without asking when nothing is to save.
    int SaveQuestion();
    int CheckText(uint32_t id, int afterFocusLoss);
    int CheckNumber(uint32_t id, int afterFocusLoss, float& stored, float minimum, float maximum,
                    uint32_t messageId);
    bool IsCustom() const;
    std::string Str(uint32_t id) const;

    CProbeTypeCombo m_ChamberCombo;
    CLightUnitCombo m_LightCombo;
};
