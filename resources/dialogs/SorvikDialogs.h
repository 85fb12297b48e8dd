#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/DialogTemplate.h"

// Dialog templates of the repair library; rectangles in dialog units. The
// texts of the error dialogs are placeholders that the dialogs replace when
// they open.
namespace res::dialogs {

namespace detail {

// The settings, parameters, response, treatment and add-on module error
// dialogs: the user folder, the file, the prompt, the four ways out.
inline platform::DialogTemplate FileErrorTemplate(uint32_t id, std::string caption,
                                                  std::string userLine, std::string fileLine,
                                                  std::string prompt) {
    using namespace platform::dlg;
    return platform::DialogTemplate{id,
                                    std::move(caption),
                                    {0, 0, 302, 152},
                                    platform::WS_POPUP,
                                    {
                                        LText(std::move(userLine), 2008, {7, 7, 295, 27}),
                                        LText(std::move(fileLine), 2000, {7, 30, 295, 50}),
                                        LText(std::move(prompt), 2003, {7, 54, 295, 106}),
                                        PushButton("&Recreate", 2002, {7, 112, 73, 126}),
                                        PushButton("Crea&te", 2007, {81, 112, 147, 126}),
                                        PushButton("&Locate", 2004, {155, 112, 221, 126}),
                                        PushButton("Retr&y", 2010, {229, 112, 295, 126}),
                                        DefPushButton("OK", 1, {7, 132, 73, 146}),
                                        PushButton("Cancel", 2, {229, 132, 295, 146}),
                                    },
                                    {}};
}

}  // namespace detail

// The settings file's error dialog.
inline const platform::DialogTemplate& SetFileError() {
    static const platform::DialogTemplate t = detail::FileErrorTemplate(
        2001, "Set File Error", "UserFile\r\n\tFile Name", "Set File\r\n\tFile Name",
        "Prompt/Error\r\n\tGoes Here\r\n\tAnd Here\r\n\tAnd Here\r\n\tMore than enough");
    return t;
}

// The parameters file's error dialog.
inline const platform::DialogTemplate& ParamFileError() {
    static const platform::DialogTemplate t = detail::FileErrorTemplate(
        2003, "Parameters File Error", "User Directrory:\r\n\tFile Name",
        "Parameters File:\r\n\tFile Name", "Prompt\r\n\t1\r\n\t2\r\n\t3\r\n\t4");
    return t;
}

// The response file's error dialog.
inline const platform::DialogTemplate& ResponseFileError() {
    static const platform::DialogTemplate t = detail::FileErrorTemplate(
        2004, "Response File Error", "User Directrory:\r\n\tFile Name",
        "Response File:\r\n\tFile Name", "Prompt\r\n\t1\r\n\t2\r\n\t3\r\n\t4");
    return t;
}

// The treatment file's error dialog.
inline const platform::DialogTemplate& TreatmentFileError() {
    static const platform::DialogTemplate t = detail::FileErrorTemplate(
        2005, "Treatment File Errors", "User Directrory:\r\n\tFile Name",
        "Parameters File:\r\n\tFile Name", "Prompt\r\n\t1\r\n\t2\r\n\t3\r\n\t4");
    return t;
}

// The add-on module settings file's error dialog.
inline const platform::DialogTemplate& AddOnFileError() {
    static const platform::DialogTemplate t = detail::FileErrorTemplate(
        2021, "File Error", "User Directory:\r\n\tFilename", "File type:\r\n\tFilename",
        "Prompt:\r\n\tA\r\n\tB\r\n\tC\r\n\tD");
    return t;
}

// The user file's error dialog: no user folder line, a status line and Help.
inline const platform::DialogTemplate& UserFileError() {
    using namespace platform::dlg;
    static const platform::DialogTemplate t{
        2000,
        "User File Error",
        {0, 0, 302, 148},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            LText("File Name:\r\n\tHere", 2000, {7, 7, 295, 27}),
            LText("Error/Prompt\r\n\tHere\r\n\tHere\r\n\tHere\r\n\tEnough", 2003, {7, 30, 295, 82}),
            LText("Error", 2011, {7, 86, 295, 96}),
            PushButton("&Recreate", 2002, {7, 102, 58, 116}),
            PushButton("Crea&te", 2007, {66, 102, 117, 116}),
            PushButton("&Locate", 2004, {125, 102, 176, 116}),
            PushButton("Retr&y", 2010, {185, 102, 236, 116}),
            PushButton("&Help", 2012, {244, 102, 295, 116}),
            DefPushButton("OK", 1, {7, 126, 73, 140}),
            PushButton("Cancel", 2, {229, 126, 295, 140}),
        },
        {}};
    return t;
}

// Where a missing settings, parameters, response or treatment file is made
// again: in the user's folder, or at the path the user file names.
inline const platform::DialogTemplate& RecreatePath() {
    using namespace platform::dlg;
    using platform::WS_GROUP;
    using platform::WS_TABSTOP;
    static const platform::DialogTemplate t{
        2002,
        "Dialog",
        {0, 0, 302, 110},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            // The texts first, so that the two options form one group.
            LText("", 2016, {7, 7, 295, 27}),
            LText("", 2017, {7, 48, 295, 68}),
            AutoRadio("Recreate using User Path", 2014, {7, 30, 295, 40}, WS_GROUP | WS_TABSTOP),
            AutoRadio("Recreate from path in User File", 2015, {7, 71, 295, 81}),
            DefPushButton("OK", 1, {7, 90, 73, 104}),
            PushButton("Cancel", 2, {229, 90, 295, 104}),
        },
        {}};
    return t;
}

// The explanation of a minor file error.
inline const platform::DialogTemplate& MinorFileError() {
    using namespace platform::dlg;
    static const platform::DialogTemplate t{
        2006,
        "Dialog",
        {0, 0, 302, 90},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            LText("Static", 2023, {7, 7, 295, 27}),
            Control(platform::ControlKind::Static,
                    "This error is most likely due to having deleted a definition from a "
                    "file.\r\nSelect or recreate an appropriate definition",
                    kStatic, {7, 32, 295, 62}, platform::WS_GROUP | platform::SS_CENTER),
            DefPushButton("OK", 1, {7, 70, 73, 84}),
            PushButton("&Help", 2022, {229, 70, 295, 84}),
        },
        {}};
    return t;
}

// The read-only details tree of a settings file; the caption is replaced
// when it opens and the tree then fills the client area.
inline const platform::DialogTemplate& FileDetails() {
    using namespace platform::dlg;
    static const platform::DialogTemplate t{
        2007,
        "Dialog",
        {0, 0, 426, 263},
        platform::WS_POPUP | platform::WS_SYSMENU,
        {
            Control(platform::ControlKind::TreeView, "", 2024, {7, 7, 419, 235},
                    platform::WS_TABSTOP | platform::WS_BORDER),
        },
        {}};
    return t;
}

}  // namespace res::dialogs
