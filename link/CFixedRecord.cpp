#include "link/CFixedRecord.h"

namespace {

// One piece of the record: where it starts, how long it is, and what joins
// it to the piece before ('\0' for the first, ',' between values, '.' for a
// fraction, 's' for a value that begins with a sign digit).
struct Piece {
    size_t start;
    size_t length;
    char joiner;
};

// Values 0 to 19, common to all three records.
constexpr Piece kCommon[] = {
    {0, 2, '\0'}, {2, 2, ','},  {4, 2, ','},  {6, 2, ','},  {8, 2, ','},  {10, 2, ','},
    {12, 4, ','}, {16, 1, '.'}, {17, 4, 's'}, {21, 1, '.'}, {22, 4, ','}, {26, 2, ','},
    {28, 1, '.'}, {29, 3, 's'}, {32, 2, '.'}, {34, 2, ','}, {36, 1, '.'}, {37, 2, ','},
    {39, 1, '.'}, {40, 4, ','}, {44, 2, ','}, {46, 2, '.'}, {48, 4, ','}, {52, 1, ','},
    {53, 2, ','}, {55, 1, '.'}, {56, 3, 's'}, {59, 1, '.'}, {60, 4, ','},
};

// Values 20 to 24: pressure, status code, battery in use, left and right
// battery voltage; not in a dump record.
constexpr Piece kTail[] = {{64, 4, ','}, {68, 2, ','}, {70, 1, ','}, {71, 3, ','}, {74, 3, ','}};

void Append(std::string& out, std::string_view body, const Piece& piece) {
    if (piece.joiner == 's') {
        out += ',';
        out += body[piece.start] == '1' ? '-' : '+';
        out += body.substr(piece.start + 1, piece.length - 1);
        return;
    }
    if (piece.joiner != '\0') {
        out += piece.joiner;
    }
    out += body.substr(piece.start, piece.length);
}

}  // namespace

int CFixedRecord::ValueCount(char letter) {
    switch (letter) {
        case 'M':
        case 'X':
            return kFullCount;
        case 'P':
            return kDumpCount;
        default:
            return 0;
    }
}

std::optional<std::string> CFixedRecord::Join(char letter, std::string_view body) {
    const int count = ValueCount(letter);
    if (count == 0) {
        return std::nullopt;
    }
    const size_t length = count == kFullCount ? kFullLength : kDumpLength;
    if (body.size() != length) {
        return std::nullopt;
    }
    std::string out;
    out.reserve(length + 40);
    for (const Piece& piece : kCommon) {
        Append(out, body, piece);
    }
    if (count == kFullCount) {
        for (const Piece& piece : kTail) {
            Append(out, body, piece);
        }
    }
    return out;
}
