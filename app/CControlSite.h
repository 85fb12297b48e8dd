#pragma once

// The place of a hosted control in the main dialog: its identifier in the
// dialog template, its rectangle in client coordinates and whether it is
// shown. The main window lays the controls out through their sites, so the
// layout holds whether or not a control is present.
class CControlSite {
public:
    struct Placement {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;

        bool operator==(const Placement&) const = default;
        int Bottom() const { return top + height; }
        int Right() const { return left + width; }
    };

    CControlSite() = default;
    CControlSite(const CControlSite&) = delete;
    CControlSite& operator=(const CControlSite&) = delete;
    virtual ~CControlSite() = default;

    virtual bool IsPresent() const = 0;

    void SetDlgCtrlID(int id) { id_ = id; }
    int GetDlgCtrlID() const { return id_; }

    void MoveWindow(int left, int top, int width, int height) {
        placement_ = {left, top, width, height};
    }
    void ShowWindow(bool show) { visible_ = show; }
    bool IsWindowVisible() const { return visible_; }
    const Placement& GetPlacement() const { return placement_; }

private:
    int id_ = 0;
    Placement placement_;
    bool visible_ = false;
};
