/*
 * Turns vectors, colours, animation curves and gradients into JSON and back. Readers push a path
 * part before a nested read and pop it on success; a throw skips the pop, and a collecting
 * context's Guarded cuts the path back when it keeps the fault. Curves and gradients are gathered
 * into local keys and assigned last, so a fault leaves the target as it was.
 */
#include "framework/modules/JsonMathCodecs.h"

namespace wf {
namespace {

// v points at the first of N floats in a row; callers pass &v.x, relying on glm keeping a vector's
// components next to each other.
template <int N> void WriteVec(JsonWriter& out, const float* v) {
    out.BeginArray();
    for (int i = 0; i < N; ++i) {
        out.Number(v[i]);
    }
    out.EndArray();
}

void WriteMember(JsonWriter& out, const char* name, float v) {
    out.Key(name);
    out.Number(v);
}

template <int N> void ReadVec(const Json& in, float* v, JsonReadContext& ctx) {
    if (!in.is_array() || in.size() != N) {
        ctx.Fail("an array of " + std::to_string(N) + " numbers", in);
    }
    for (int i = 0; i < N; ++i) {
        ctx.PushIndex(size_t(i));
        JsonCodec<float>::Read(in[size_t(i)], v[i], ctx);
        ctx.Pop();
    }
}

// Reads one optional number member of an object.
void ReadMember(const Json& in, const char* name, float& v, JsonReadContext& ctx) {
    // An absent member leaves v as the caller set it, so the default comes from the key struct;
    // one that is present but not a number still fails.
    auto it = in.find(name);
    if (it == in.end()) {
        return;
    }
    ctx.Push(name);
    JsonCodec<float>::Read(*it, v, ctx);
    ctx.Pop();
}

// On an array or a number, find and contains report nothing found instead of failing, so without
// this check such a value would pass for an object with its members absent.
void RequireObject(const Json& in, JsonReadContext& ctx, const char* what) {
    if (!in.is_object()) {
        ctx.Fail(what, in);
    }
}

} // namespace

void JsonCodec<glm::vec2>::Write(JsonWriter& out, const glm::vec2& v) {
    WriteVec<2>(out, &v.x);
}
void JsonCodec<glm::vec2>::Read(const Json& in, glm::vec2& v, JsonReadContext& ctx) {
    ReadVec<2>(in, &v.x, ctx);
}
void JsonCodec<glm::vec3>::Write(JsonWriter& out, const glm::vec3& v) {
    WriteVec<3>(out, &v.x);
}
void JsonCodec<glm::vec3>::Read(const Json& in, glm::vec3& v, JsonReadContext& ctx) {
    ReadVec<3>(in, &v.x, ctx);
}

void JsonCodec<Color>::Write(JsonWriter& out, const Color& v) {
    out.String(Colors::ToHex(v));
}

void JsonCodec<Color>::Read(const Json& in, Color& v, JsonReadContext& ctx) {
    std::optional<Color> c;
    if (in.is_string()) {
        c = Colors::TryFromHex(in.get<std::string>());
    }
    if (!c) {
        ctx.Fail("a colour \"#RRGGBB\" or \"#RRGGBBAA\"", in);
    }
    v = *c;
}

void JsonCodec<AnimationCurve>::Write(JsonWriter& out, const AnimationCurve& v) {
    out.BeginArray();
    for (const Keyframe& k : v.Keys()) {
        out.BeginObject();
        WriteMember(out, "Time", k.Time);
        WriteMember(out, "Value", k.Value);
        WriteMember(out, "InTangent", k.InTangent);
        WriteMember(out, "OutTangent", k.OutTangent);
        out.EndObject();
    }
    out.EndArray();
}

void JsonCodec<AnimationCurve>::Read(const Json& in, AnimationCurve& v, JsonReadContext& ctx) {
    if (!in.is_array()) {
        ctx.Fail("an array of keyframes", in);
    }
    std::vector<Keyframe> keys(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        ctx.PushIndex(i);
        RequireObject(in[i], ctx, "a keyframe {\"Time\":..,\"Value\":..}");
        // ReadMember accepts an absent member, so the two required ones are checked first. The
        // tangents are optional and keep the Keyframe's initial values.
        for (const char* required : {"Time", "Value"}) {
            if (!in[i].contains(required)) {
                ctx.FailText(std::string("a keyframe with \"") + required + "\"", "none");
            }
        }
        ReadMember(in[i], "Time", keys[i].Time, ctx);
        ReadMember(in[i], "Value", keys[i].Value, ctx);
        ReadMember(in[i], "InTangent", keys[i].InTangent, ctx);
        ReadMember(in[i], "OutTangent", keys[i].OutTangent, ctx);
        // The float codec accepts the strings "NaN" and "Infinity", so {"Time": "NaN", "Value": 1}
        // gets this far and is stopped here, with the key's index still on the path.
        if (!std::isfinite(keys[i].Time) || !std::isfinite(keys[i].Value)) {
            ctx.FailText("a finite time and value", "a NaN or infinite one");
        }
        ctx.Pop();
    }
    // Guarded catches only JsonReadError, so the constructor's complaint is rethrown as one. The
    // indexes are popped by now, so the path names the curve as a whole.
    try {
        v = AnimationCurve(std::move(keys));
    } catch (const std::invalid_argument& e) {
        ctx.FailText("a valid curve", e.what());
    }
}

void JsonCodec<Gradient>::Write(JsonWriter& out, const Gradient& v) {
    const GradientKeys& keys = v.Keys();
    out.BeginObject();
    out.Key("Mode");
    out.String(keys.Mode == GradientMode::Fixed ? "Fixed" : "Blend");
    out.Key("ColorKeys");
    out.BeginArray();
    for (const auto& k : keys.ColorKeys) {
        out.BeginObject();
        WriteMember(out, "Time", k.Time);
        out.Key("Color");
        // Opacity has its own key list, so the colour is written with alpha 1.
        out.String(Colors::ToHex(Color(k.Rgb, 1.0f)));
        out.EndObject();
    }
    out.EndArray();
    out.Key("AlphaKeys");
    out.BeginArray();
    for (const auto& k : keys.AlphaKeys) {
        out.BeginObject();
        WriteMember(out, "Time", k.Time);
        WriteMember(out, "Alpha", k.Alpha);
        out.EndObject();
    }
    out.EndArray();
    out.EndObject();
}

void JsonCodec<Gradient>::Read(const Json& in, Gradient& v, JsonReadContext& ctx) {
    RequireObject(in, ctx, "a gradient object");
    GradientKeys keys;
    if (auto it = in.find("Mode"); it != in.end()) {
        ctx.Push("Mode");
        if (*it == "Blend") {
            keys.Mode = GradientMode::Blend;
        } else if (*it == "Fixed") {
            keys.Mode = GradientMode::Fixed;
        } else {
            ctx.Fail("one of \"Blend\", \"Fixed\"", *it);
        }
        ctx.Pop();
    }
    // Both lists share this walk: readKey appends the key itself, and an absent list adds none. A
    // fault in the second alpha key is reported under "AlphaKeys[1]".
    auto readList = [&](const char* name, auto&& readKey) {
        auto it = in.find(name);
        if (it == in.end()) {
            return;
        }
        ctx.Push(name);
        if (!it->is_array()) {
            ctx.Fail("an array", *it);
        }
        for (size_t i = 0; i < it->size(); ++i) {
            ctx.PushIndex(i);
            RequireObject((*it)[i], ctx, "an object");
            readKey((*it)[i]);
            ctx.Pop();
        }
        ctx.Pop();
    };
    readList("ColorKeys", [&](const Json& k) {
        GradientColorKey key;
        ReadMember(k, "Time", key.Time, ctx);
        Color c = Colors::White;
        if (auto it = k.find("Color"); it != k.end()) {
            ctx.Push("Color");
            JsonCodec<Color>::Read(*it, c, ctx);
            ctx.Pop();
        }
        // Only red, green and blue are kept: "#FF000080" gives (1, 0, 0) and its alpha is dropped,
        // since opacity comes from AlphaKeys. A key without "Color" is white.
        key.Rgb = glm::vec3(c);
        keys.ColorKeys.push_back(key);
    });
    readList("AlphaKeys", [&](const Json& k) {
        GradientAlphaKey key;
        ReadMember(k, "Time", key.Time, ctx);
        ReadMember(k, "Alpha", key.Alpha, ctx);
        keys.AlphaKeys.push_back(key);
    });
    try {
        v = Gradient(std::move(keys));
    } catch (const std::invalid_argument& e) {
        ctx.FailText("a valid gradient (key times within 0..1)", e.what());
    }
}

} // namespace wf
