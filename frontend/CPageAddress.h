#pragma once

#include <string>
#include <vector>

// The page's address from one run to the next: its port and its token, kept
// in the application folder (kFileName, readable by its owner only), so
// that a bookmark or a page left open finds the program again after a
// restart. The token is a secret: a file that others may read, or that is
// not the person's own, is not believed, and a new token is made.
class CPageAddress {
public:
    // The port the program asks for first, below the range the system hands
    // out for outgoing connections, so no connection ever takes it.
    static constexpr int kDefaultPort = 8746;
    static constexpr const char* kFileName = "page-address";

    explicit CPageAddress(std::string folder);

    // Reads the kept port and token; newToken: a new token in any case.
    // What the person should know (a token not believed) goes to notes.
    void Load(bool newToken, std::vector<std::string>& notes);
    // The kept port, or kDefaultPort.
    int Port() const { return port_; }
    const std::string& Token() const { return token_; }
    // Whether the file must be written: something new to keep.
    bool Changed() const { return changed_; }
    // Keeps port and token (mode 0600, written aside and renamed over the
    // old file); false with the reason.
    bool Keep(int port, std::string* error);
    // Ports to try when the kept one is taken: random ones from 10000 up to
    // the first port the system hands out for outgoing connections.
    static std::vector<int> OtherPorts(int count);

    static bool IsToken(const std::string& text);

private:
    std::string path_;
    int port_ = kDefaultPort;
    std::string token_;
    bool changed_ = false;
};
