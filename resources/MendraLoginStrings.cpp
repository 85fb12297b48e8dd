/*
 * Holds the texts for login, user folders, serial connection trouble and power loss, and returns
 * them as a span over one static list. Some entries are complete messages, others are formats or
 * path pieces that the caller must join.
 */
#include "resources/MendraLoginStrings.h"

namespace res {

// The path pieces carry their own separators: "Users/" ends with one and "/Settings" starts with
// one, so a user named Lab1 gives "Users/Lab1/Settings". Adding or dropping a slash here changes
// every path joined from them.
std::span<const StringEntry> MendraLoginStrings() {
    // Entry 284 refuses as a user name the very words that 274 supplies, so a rewording of 274
    // must be carried into 284. Entry 291 puts the slash between its two strings itself: "a" and
    // "b" give "a/b.usr". Entry 72 takes a name and then a port number, while 73, 258 and 318 take
    // the number alone.
    static const StringEntry kStrings[] = {
        {62, "Invalid User Name or\nNo User Name Entered."},
        {69, "Save Changes to Preferences?"},
        {72, "Unable to Connect to %s on COM %d"},
        {73, "Error opening COM %d (Is the port in use?)"},
        {74,
         "\t\t- Is the PELNO switched on?\r\n\r\n\t\t- Is the PELNO Cable plugged into the PC and "
         "PELNO?\r\n\r\n\t\t- Is the correct PC COM Port Selected or is it in use?\r\n\r\n\t\t- If "
         "the green transmission light on the PELNO is not flashing\r\n\t\t  then check power to "
         "the system."},
        {83, "Version %d.%02d"},
        {99, "%s Connection has Timed Out."},
        {105, "Unable to Set PELNO clock."},
        {106, "Please contact Dravik."},
        {203, "Preferences for: %s"},
        {237,
         "\r\n\t\t- Exit the software before Suspending/Powering down the PC.\r\n\r\n\t\t- Ensure "
         "that the PC has enough battery charge\r\n\t\t  to work for the desired "
         "time..\r\n\r\n\t\t- "
         "This message will only appear\r\n\t\t if connected to PELNO at the time."},
        {258, "COM %d is in use."},
        {259, "The PC Powered Down while connected to PELNO.\r\nRe-Connection required."},
        {274, "New User"},
        {275, "Last saved Parameters:\r\n\t%s\r\n\t%s\r\n%s"},
        // Folder names: '/' stands where the original wrote the backslash.
        {276, "Users/"},
        {278, "Create %s?"},
        {279, "Failed to Create %s."},
        {280, "User Name Error\n'%s' already exists."},
        {281, "Directory Error\n'%s' already Exists. "},
        {282, "/Settings"},
        {283, "/Tabrixs"},
        {284, "User Name Error\nCannot use 'New User' as a user name."},
        {285, "User Name Error\nCannot use 'NewUser' as a user name."},
        {291, "%s/%s.usr"},
        {306, "Only one way communication has been established."},
        {307,
         "\r\n\t- Is the RS232 Cable connected to the PELNO Front Panel?\r\n\r\n\t- Simultaneous "
         "communication between an\r\n\tExternal PC, PELNO and Integral PC is not possible."},
        {311,
         "\r\n\t- Close the application that is using the selected Serial Port.\r\n\r\n\t- Select "
         "an unused port."},
        {312, "Power to PELNO and UI Computer is OFF."},
        {313, "Ensure adequate power is supplied to the system."},
        {314, "Power has been restored to the system."},
        {315, "Please ensure that adequate power is available to the system before resuming."},
        {316, "Power to the PELNO and UI Computer has become dangerously low."},
        {317, "Ensure that adequate power is available to the system."},
        {318, "Unable to open Com %d"},
        {319, "Please select another ComPort."},
        {320, "The %s is 'connected' to the same ComPort (COM%d) as PELNO."},
    };
    return kStrings;
}

}  // namespace res
