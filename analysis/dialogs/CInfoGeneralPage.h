#pragma once

#include <cstdint>
#include <string>

#include "analysis/model/CCommentItem.h"
#include "analysis/model/CGeneralItem.h"
#include "analysis/model/CSessionTimeItem.h"
#include "platform/ui/Dialog.h"

// The General page of the Information dialog: when and by whom the session
// was recorded, on which instrument, its file, comment and record count.
class CInfoGeneralPage : public platform::Dialog {
public:
    static constexpr uint32_t IDD = 2015;
    static constexpr uint32_t kIdSessionLabel = 2088;
    static constexpr uint32_t kIdInstrument = 2071;
    static constexpr uint32_t kIdUserName = 2072;
    static constexpr uint32_t kIdEmail = 2073;
    static constexpr uint32_t kIdSession = 2074;
    static constexpr uint32_t kIdDataItems = 2091;
    static constexpr uint32_t kIdComment = 2092;
    static constexpr uint32_t kIdFileName = 1061;

    explicit CInfoGeneralPage(platform::Window* parent);

    void ShowGeneral(const CGeneralItem& general, const std::string& fileName);
    void ShowSessionTime(const CSessionTimeItem& time);
    void ShowCountAndComment(int recordCount, const CCommentItem& comment);
    // The least height in pixels that shows every control of the page whole.
    static int LeastHeight();

    std::string m_instrument;
    std::string m_email;
    std::string m_userName;
    std::string m_session;
    std::string m_dataItems;
    std::string m_comment;
    std::string m_fileName;

protected:
    void DoDataExchange(platform::DataExchange& dx) override;
    // Enter and Escape inside a page close nothing.
    void OnOK() override {}
    void OnCancel() override {}

private:
    void OnSize(int cx);
};
