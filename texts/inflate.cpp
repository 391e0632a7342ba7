/*
 * Turns raw deflate data into bytes appended to a string. Inflate reads the block headers through
 * one BitReader, whose position and failure flag every helper shares, and copies stored blocks
 * itself. For the other blocks FixedCodes or DynamicCodes fills two Code tables through Build, and
 * InflateBlock then decodes symbols with them until the block ends. Reads past the end give zeros
 * rather than stopping at once, so the callers have to look at Failed.
 */
#include "texts/inflate.h"

namespace tarvik {

namespace {

constexpr int kMaxBits = 15;

// Bits LSB first, as deflate packs them. Past the end it reads zeros and remembers that it did.
class BitReader {
  public:
    BitReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    // The failure flag is never cleared and the position stays at the end, so a caller may read
    // several values and check once.
    uint32_t Bit() {
        if (bit_ >= size_ * 8) {
            failed_ = true;
            return 0;
        }
        const uint32_t value = (data_[bit_ >> 3] >> (bit_ & 7)) & 1;
        ++bit_;
        return value;
    }

    // The first bit read is the lowest of the result. A count of 0 reads nothing and gives 0,
    // which the entries without extra bits rely on.
    uint32_t Bits(int count) {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i)
            value |= Bit() << i;
        return value;
    }

    // Rounds up: position 3 becomes 8, while 8 stays 8.
    void ToByteBoundary() { bit_ = (bit_ + 7) & ~static_cast<size_t>(7); }
    bool Failed() const { return failed_; }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t bit_ = 0;
    bool failed_ = false;
};

// A canonical Huffman code: how many codes each length has, and the symbols in code order.
struct Code {
    uint16_t counts[kMaxBits + 1];
    // Sorted by code length, then by symbol value; unused symbols are left out.
    uint16_t symbols[288];
};

bool Build(Code& code, const uint8_t* lengths, int symbols) {
    for (uint16_t& count : code.counts)
        count = 0;
    for (int i = 0; i < symbols; ++i)
        ++code.counts[lengths[i]];
    code.counts[0] = 0;
    // More codes of a length than the lengths above leave room for: not a prefix code.
    int room = 1;
    // `room` is the number of unassigned codes at this length, doubling with each added bit.
    // Lengths 1, 2, 2 give 1, then 0. Room left at the end is accepted; Decode answers -1 for the
    // unassigned patterns.
    for (int length = 1; length <= kMaxBits; ++length) {
        room = (room << 1) - code.counts[length];
        if (room < 0)
            return false;
    }
    // next[n] is where the symbols of length n start in the table. Lengths {2, 1, 2} give next[1]
    // = 0 and next[2] = 1, so the symbols are stored as 1, 0, 2. The loop writes up to
    // next[kMaxBits + 1], hence the extra element.
    uint16_t next[kMaxBits + 2] = {};
    for (int length = 1; length <= kMaxBits; ++length)
        next[length + 1] = next[length] + code.counts[length];
    for (int i = 0; i < symbols; ++i) {
        if (lengths[i] != 0)
            code.symbols[next[lengths[i]]++] = static_cast<uint16_t>(i);
    }
    return true;
}

// The next symbol, or -1: the code read bit by bit against the first code of each length.
int Decode(BitReader& in, const Code& code) {
    // `first` is the first code of the current length and `index` its place in the symbols. With
    // lengths {2, 1, 2} and the bits 1, 1: at length 1, 1 - 0 is not below 1, so `index` becomes 1
    // and `first` 2; at length 2 the value is 3, and 3 - 2 = 1 picks symbols[2].
    int value = 0, first = 0, index = 0;
    for (int length = 1; length <= kMaxBits; ++length) {
        value |= static_cast<int>(in.Bit());
        const int count = code.counts[length];
        if (value - first < count)
            return code.symbols[index + value - first];
        index += count;
        first = (first + count) << 1;
        value <<= 1;
    }
    return -1;
}

constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                        33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                        1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                        6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

bool InflateBlock(BitReader& in, const Code& literals, const Code& distances, std::string& out) {
    for (;;) {
        const int symbol = Decode(in, literals);
        // Without the Failed check, the zeros read past the end could decode as literals for ever.
        if (symbol < 0 || in.Failed())
            return false;
        if (symbol < 256) {
            out += static_cast<char>(symbol);
            continue;
        }
        if (symbol == 256)
            return true;
        const int lengthCode = symbol - 257;
        if (lengthCode >= 29)
            return false;
        // Symbol 266 is entry 9: base 13 plus one extra bit, so 13 or 14.
        const size_t length = kLengthBase[lengthCode] + in.Bits(kLengthExtra[lengthCode]);
        const int distanceCode = Decode(in, distances);
        if (distanceCode < 0 || distanceCode >= 30)
            return false;
        const size_t distance = kDistanceBase[distanceCode] + in.Bits(kDistanceExtra[distanceCode]);
        // `out` includes what the caller had in it before, so a copy can reach back into a preset
        // dictionary placed there.
        if (distance > out.size())
            return false;
        // Byte by byte: a copy may overlap what it writes.
        for (size_t i = 0; i < length; ++i)
            out += out[out.size() - distance];
    }
}

bool FixedCodes(Code& literals, Code& distances) {
    uint8_t lengths[288];
    // Symbols 286 and 287 get codes too, but InflateBlock rejects them.
    for (int i = 0; i < 288; ++i)
        lengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
    if (!Build(literals, lengths, 288))
        return false;
    for (int i = 0; i < 30; ++i)
        lengths[i] = 5;
    return Build(distances, lengths, 30);
}

bool DynamicCodes(BitReader& in, Code& literals, Code& distances) {
    static constexpr uint8_t kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    const int literalCount = static_cast<int>(in.Bits(5)) + 257;
    const int distanceCount = static_cast<int>(in.Bits(5)) + 1;
    const int lengthCount = static_cast<int>(in.Bits(4)) + 4;
    // The five-bit fields can reach 288 and 32, more than `lengths` has room for.
    if (literalCount > 286 || distanceCount > 30)
        return false;
    uint8_t lengths[286 + 30] = {};
    for (int i = 0; i < lengthCount; ++i)
        lengths[kOrder[i]] = static_cast<uint8_t>(in.Bits(3));
    Code lengthCode;
    if (!Build(lengthCode, lengths, 19))
        return false;
    for (uint8_t& length : lengths)
        length = 0;
    int i = 0;
    // Literal and distance lengths form one sequence, so a repeat may run from the first into the
    // second.
    while (i < literalCount + distanceCount) {
        const int symbol = Decode(in, lengthCode);
        if (symbol < 0 || in.Failed())
            return false;
        if (symbol < 16) {
            lengths[i++] = static_cast<uint8_t>(symbol);
            continue;
        }
        uint8_t repeated = 0;
        int times = 0;
        if (symbol == 16) {
            if (i == 0)
                return false;
            repeated = lengths[i - 1];
            times = 3 + static_cast<int>(in.Bits(2));
        } else {
            times = symbol == 17 ? 3 + static_cast<int>(in.Bits(3)) : 11 + static_cast<int>(in.Bits(7));
        }
        // Checked before the write, as a repeat of up to 138 could otherwise run past the array.
        if (i + times > literalCount + distanceCount)
            return false;
        while (times-- > 0)
            lengths[i++] = repeated;
    }
    if (lengths[256] == 0)  // no end of block
        return false;
    return Build(literals, lengths, literalCount) && Build(distances, lengths + literalCount, distanceCount);
}

}  // namespace

// On false, `out` keeps what was appended before the error was found.
bool Inflate(const uint8_t* data, size_t size, std::string& out) {
    BitReader in(data, size);
    bool last = false;
    while (!last) {
        last = in.Bit() != 0;
        const uint32_t type = in.Bits(2);
        if (type == 0) {
            in.ToByteBoundary();
            const uint32_t length = in.Bits(16);
            // The length is followed by its complement: 5 comes with 0xFFFA.
            if ((in.Bits(16) ^ 0xFFFF) != length)
                return false;
            for (uint32_t i = 0; i < length; ++i)
                out += static_cast<char>(in.Bits(8));
        } else if (type == 1 || type == 2) {
            Code literals, distances;
            if (!(type == 1 ? FixedCodes(literals, distances) : DynamicCodes(in, literals, distances)))
                return false;
            if (!InflateBlock(in, literals, distances, out))
                return false;
        } else {
            return false;
        }
        // Catches a stored block cut short, whose loop appends zeros without checking.
        if (in.Failed())
            return false;
    }
    return true;
}

}  // namespace tarvik
