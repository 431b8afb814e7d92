#pragma once
// The rows a report reads, held compactly for its pages (Engine.cpp's own).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Date.h"
#include "platform/db/Recordset.h"
#include "platform/db/Value.h"

namespace report::rowstore {

// A value of the selection: numbers and dates held in place, a text in the
// rows' own store. A year's register held as Values (40 bytes, a text on the
// heap of its own) spent a fifth of its time getting memory.
struct Cell {
    using Type = db::Value::Type;
    union {
        std::int64_t integer = 0;
        double number;
        std::int32_t date[2];  // serial, seconds of the day
        const char* text;
    };
    std::uint32_t size = 0;  // of the text
    Type type = Type::Empty;

    bool IsMissing() const { return type == Type::Empty || type == Type::Null; }
    bool IsNumber() const { return type == Type::Integer || type == Type::Double; }
    std::string_view Text() const {
        return type == Type::Text ? std::string_view(text, size) : std::string_view();
    }
    kv::Date Date() const { return kv::Date::FromSerial(date[0], date[1]); }

    // As the Value of the same content converts it.
    double ToDouble() const {
        switch (type) {
            case Type::Integer:
                return static_cast<double>(integer);
            case Type::Double:
                return number;
            case Type::Text:
                return kv::Val(Text());
            case Type::Date:
                return date[0] + date[1] / 86400.0;
            default:
                return 0;
        }
    }

    db::Value ToValue() const {
        switch (type) {
            case Type::Empty:
                return {};
            case Type::Null:
                return db::null;
            case Type::Integer:
                return static_cast<long long>(integer);
            case Type::Double:
                return number;
            case Type::Text:
                return Text();
            case Type::Date:
                return Date();
        }
        return {};
    }

    // Borrows a value's text: the cell lives no longer than the value.
    static Cell Of(const db::Value& v) {
        Cell c;
        c.type = v.type();
        switch (c.type) {
            case Type::Integer:
                c.integer = v.ToLong();
                break;
            case Type::Double:
                c.number = v.ToDouble();
                break;
            case Type::Text:
                c.text = v.text()->data();
                c.size = static_cast<std::uint32_t>(v.text()->size());
                break;
            case Type::Date: {
                const kv::Date d = v.ToDate();
                c.date[0] = d.Serial();
                c.date[1] = d.SecondsOfDay();
                break;
            }
            default:
                break;
        }
        return c;
    }

    // Same type and same content; texts compared exactly.
    friend bool operator==(const Cell& a, const Cell& b) {
        if (a.type != b.type) return false;
        switch (a.type) {
            case Type::Integer:
                return a.integer == b.integer;
            case Type::Double:
                return a.number == b.number;
            case Type::Text:
                return a.Text() == b.Text();
            case Type::Date:
                return a.date[0] == b.date[0] && a.date[1] == b.date[1];
            default:
                return true;
        }
    }
};

// The selection's rows in blocks of a fixed number of rows, a row being width
// cells from its start; texts in chunks of their own, a text equal to the one
// above it in its column kept once: a bill's lines repeat its date, number
// and party.
class Rows {
public:
    using Row = const Cell*;

    void SetWidth(std::size_t width) { width_ = width; }
    std::size_t size() const { return size_; }
    Row operator[](std::size_t r) const {
        if (!order_.empty()) r = order_[r];
        return blocks_[r / kBlockRows].data() + r % kBlockRows * width_;
    }
    // Row r is then the row read as order[r]; no row is added after.
    void Reorder(std::vector<std::uint32_t> order) { order_ = std::move(order); }
    // Starts a row; its width values follow by Add.
    void AddRow() {
        above_ = size_ ? (*this)[size_ - 1] : nullptr;
        if (size_++ % kBlockRows == 0) blocks_.emplace_back().reserve(kBlockRows * width_);
    }
    void Add(const db::FieldView& v) {
        auto& block = blocks_.back();
        const std::size_t column = block.size() % width_;
        Cell& c = block.emplace_back();
        c.type = v.type;
        switch (v.type) {
            case Cell::Type::Integer:
                c.integer = v.integer;
                break;
            case Cell::Type::Double:
                c.number = v.number;
                break;
            case Cell::Type::Date:
                c.date[0] = v.date.Serial();
                c.date[1] = v.date.SecondsOfDay();
                break;
            case Cell::Type::Text:
                c.size = static_cast<std::uint32_t>(v.text.size());
                if (above_ && above_[column].type == Cell::Type::Text && above_[column].Text() == v.text)
                    c.text = above_[column].text;
                else
                    c.text = Keep(v.text);
                break;
            default:
                break;
        }
    }

private:
    const char* Keep(std::string_view text) {
        if (text.size() > left_) {
            const std::size_t size = std::max(kChunk, text.size());
            chunks_.push_back(std::make_unique_for_overwrite<char[]>(size));
            at_ = chunks_.back().get();
            left_ = size;
        }
        char* kept = at_;
        if (!text.empty()) std::memcpy(kept, text.data(), text.size());
        at_ += text.size();
        left_ -= text.size();
        return kept;
    }

    static constexpr std::size_t kBlockRows = 1024, kChunk = 64 * 1024;
    std::size_t width_ = 0, size_ = 0;
    std::vector<std::vector<Cell>> blocks_;
    std::vector<std::uint32_t> order_;
    Row above_ = nullptr;
    std::vector<std::unique_ptr<char[]>> chunks_;
    char* at_ = nullptr;
    std::size_t left_ = 0;
};
using Row = Rows::Row;

}  // namespace report::rowstore
