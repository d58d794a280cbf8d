#!/usr/bin/env python3
"""Writes the GL capture's wrappers and the replay's dispatch from the ES 3.2 header.

Every function of the header gets an id, a wrapper that records its call (the capture library,
preloaded into the player) and a case that calls it again from the record (the replay). Each
parameter is recorded by what it is: a scalar as eight bytes, data the call reads as a blob of
the size the call reads, an output as nothing (the replay passes scratch memory). Names the call
generates, and values it returns, are recorded after the call, so that the replay can check that
the driver handed it the same ones.

Usage: generate-gl-calls.py <gl32.h> <gl2ext.h> <capture output .inc> <replay output .inc>
"""
import re
import sys

SCALARS = {
    "GLenum", "GLuint", "GLint", "GLsizei", "GLboolean", "GLbitfield", "GLintptr", "GLsizeiptr",
    "GLuint64", "GLint64", "GLubyte", "GLshort", "GLushort", "GLbyte", "GLfixed", "GLsync",
}
FLOATS = {"GLfloat", "GLclampf"}

# Data the call reads, by function and parameter: an expression of the other parameters that
# gives its size in bytes. A parameter named in OFFSETS is an offset into a bound buffer.
UNIFORM_COMPONENTS = {"1": 1, "2": 2, "3": 3, "4": 4}
OFFSETS = {
    ("glVertexAttribPointer", "pointer"), ("glVertexAttribIPointer", "pointer"),
    ("glDrawElements", "indices"), ("glDrawElementsInstanced", "indices"),
    ("glDrawRangeElements", "indices"), ("glDrawElementsBaseVertex", "indices"),
    ("glDrawRangeElementsBaseVertex", "indices"), ("glDrawElementsInstancedBaseVertex", "indices"),
    ("glDrawArraysIndirect", "indirect"), ("glDrawElementsIndirect", "indirect"),
}
# Functions the replay leaves out: they hand GL a callback of the player's.
SKIPPED = {"glDebugMessageCallback"}
# Functions whose capture or replay is written by hand (GLCapture.cpp, GLReplay.cpp).
SPECIAL = {"glMapBufferRange", "glUnmapBuffer", "glFlushMappedBufferRange", "glShaderSource",
           "glTransformFeedbackVaryings", "glGetUniformIndices", "glFenceSync"}


def input_size(function, name, params):
    names = [p[1] for p in params]
    if function in ("glBufferData", "glBufferSubData") and name == "data":
        return "size"
    if function.startswith("glCompressedTex") and name == "data":
        return "imageSize"
    if function in ("glTexImage2D", "glTexSubImage2D"):
        return "vornaTexelBytes(format, type, width, height, 1)"
    if function in ("glTexImage3D", "glTexSubImage3D"):
        return "vornaTexelBytes(format, type, width, height, depth)"
    if function == "glProgramBinary":
        return "length"
    m = re.match(r"gl(?:Program)?UniformMatrix(\d)(?:x(\d))?fv", function)
    if m:
        rows = int(m.group(1))
        cols = int(m.group(2) or m.group(1))
        return "count * %d * 4" % (rows * cols)
    m = re.match(r"gl(?:Program)?Uniform(\d)(f|i|ui)v", function)
    if m:
        return "count * %d * 4" % UNIFORM_COMPONENTS[m.group(1)]
    if function in ("glInvalidateFramebuffer", "glInvalidateSubFramebuffer"):
        return "numAttachments * 4"
    if "n" in names:
        return "n * 4"
    if "count" in names and function.startswith(("glDelete", "glDrawBuffers", "glGetActiveUniformsiv")):
        return "count * 4"
    if function == "glDebugMessageControl":
        return "count * 4"
    if name == "bufs":
        return "n * 4"
    # Parameter vectors, clear values, attribute values: at most four components.
    return "16"


# Extension functions the player reaches where ES 3.2 has no core name; the replay looks them up.
EXTENSIONS = {"glBufferStorageEXT", "glGetQueryObjectui64vEXT", "glLabelObjectEXT", "glGetObjectLabelEXT",
              "glPatchParameteriOES"}


def parse(header, only=None):
    functions = []
    for line in open(header):
        if not line.startswith("GL_APICALL"):
            continue
        m = re.match(r"GL_APICALL (.*?) ?GL_APIENTRY (\w+) \((.*)\);", line)
        result, name, args = m.group(1).strip(), m.group(2), m.group(3).strip()
        if only is not None and name not in only:
            continue
        params = []
        if args != "void":
            for arg in args.split(","):
                arg = arg.strip()
                pm = re.match(r"(.*?)(\w+)$", arg)
                params.append((pm.group(1).strip(), pm.group(2)))
        functions.append((result, name, params))
    return functions


def kind(function, ptype, pname):
    base = ptype.replace("const", "").replace("*", "").strip()
    if "*" not in ptype:
        if base in FLOATS:
            return "float"
        if base == "GLsync":
            return "sync"
        if base in SCALARS or base == "GLDEBUGPROC":
            return "scalar"
        raise SystemExit("unknown scalar type %s in %s" % (ptype, function))
    if (function, pname) in OFFSETS:
        return "offset"
    if ptype.startswith("const"):
        if base == "GLchar" and ptype.count("*") == 1:
            return "string"
        return "input"
    if function.startswith("glGen") or (function.startswith("glCreate") and "*" in ptype):
        return "names"
    return "output"


def main():
    header, extension_header, capture_path, replay_path = sys.argv[1:5]
    functions = parse(header) + parse(extension_header, EXTENSIONS)
    capture = ["// Written by generate-gl-calls.py from the ES 3.2 header: do not edit.\n"]
    replay = ["// Written by generate-gl-calls.py from the ES 3.2 header: do not edit.\n"]
    names = []
    for index, (result, name, params) in enumerate(functions):
        names.append(name)
        kinds = [kind(name, t, n) for t, n in params]
        signature = ", ".join("%s %s" % (t, n) for t, n in params) or "void"
        args = ", ".join(n for _, n in params)
        returns = result != "void"
        if name not in SPECIAL:
            body = []
            body.append("    static auto real = reinterpret_cast<%s (*)(%s)>(vornaRealFunction(\"%s\"));" %
                        (result, ", ".join(t for t, _ in params), name))
            body.append("    VornaRecordLock lock;")
            body.append("    const bool recording = lock.Recording(%d);" % index)
            body.append("    if (recording)")
            body.append("    {")
            for (t, n), k in zip(params, kinds):
                if k in ("scalar", "offset", "sync"):
                    body.append("        vornaWriteScalar(uint64_t(%s));" % ("reinterpret_cast<uintptr_t>(%s)" % n if k != "scalar" or "GLDEBUGPROC" in t else n))
                elif k == "float":
                    body.append("        vornaWriteFloat(%s);" % n)
                elif k == "string":
                    body.append("        vornaWriteString(%s);" % n)
                elif k == "input":
                    body.append("        vornaWriteBlob(%s, size_t(%s));" % (n, input_size(name, n, params)))
            if name.startswith(("glVertexAttribPointer", "glVertexAttribIPointer")):
                body.append("        vornaCheckBound(GL_ARRAY_BUFFER_BINDING, \"%s\");" % name)
            if "indices" in [n for _, n in params]:
                body.append("        vornaCheckBound(GL_ELEMENT_ARRAY_BUFFER_BINDING, \"%s\");" % name)
            body.append("    }")
            call = "real(%s)" % args
            if returns:
                body.append("    const auto value = %s;" % call)
                body.append("    if (recording)")
                body.append("        vornaWriteScalar(vornaResultBits(value));")
            else:
                body.append("    %s;" % call)
            for (t, n), k in zip(params, kinds):
                if k == "names":
                    count = "n" if "n" in [p[1] for p in params] else "1"
                    body.append("    if (recording)")
                    body.append("        vornaWriteBlob(%s, size_t(%s) * 4);" % (n, count))
            if returns:
                body.append("    return value;")
            capture.append("extern \"C\" VORNA_GL_EXPORT %s %s(%s)\n{\n%s\n}\n" % (result, name, signature, "\n".join(body)))
        # The replay's case.
        if name in SPECIAL or name in SKIPPED:
            if name in SKIPPED:
                skip = []
                for (t, n), k in zip(params, kinds):
                    if k in ("scalar", "offset", "sync"):
                        skip.append("        reader.Scalar();")
                replay.append("    case %d: // %s, left out\n%s\n        break;\n" % (index, name, "\n".join(skip)))
            continue
        lines = []
        call_args = []
        for i, ((t, n), k) in enumerate(zip(params, kinds)):
            v = "a%d" % i
            if k == "scalar":
                lines.append("        const auto %s = %s(reader.Scalar());" % (v, t))
                call_args.append(v)
            elif k == "sync":
                lines.append("        const auto %s = replay.Sync(reader.Scalar());" % v)
                call_args.append(v)
            elif k == "offset":
                lines.append("        const auto %s = reinterpret_cast<%s>(uintptr_t(reader.Scalar()));" % (v, t))
                call_args.append(v)
            elif k == "float":
                lines.append("        const auto %s = reader.Float();" % v)
                call_args.append(v)
            elif k in ("string", "input"):
                lines.append("        const auto %s = static_cast<%s>(reader.Blob());" % (v, t))
                call_args.append(v)
            else:
                lines.append("        const auto %s = reinterpret_cast<%s>(replay.Scratch());" % (v, t))
                call_args.append(v)
        callee = name
        if name in EXTENSIONS:
            lines.insert(0, "        static auto function = reinterpret_cast<%s (*)(%s)>(eglGetProcAddress(\"%s\"));" %
                         (result, ", ".join(t for t, _ in params), name))
            callee = "function"
        call = "%s(%s)" % (callee, ", ".join(call_args))
        if returns:
            lines.append("        const auto value = %s;" % call)
            if re.match(r"glCreate|glGet\w*(Location|Index)$", name):
                lines.append("        replay.CheckResult(\"%s\", vornaResultBits(value), reader.Scalar());" % name)
            else:
                # What a wait or a query returned may vary from run to run.
                lines.append("        (void)value;")
                lines.append("        reader.Scalar();")
        else:
            lines.append("        %s;" % call)
        for i, ((t, n), k) in enumerate(zip(params, kinds)):
            if k == "names":
                # The recorded names first, then their size: a call's arguments are evaluated in
                # no fixed order (GCC takes them from the right).
                lines.append("        {")
                lines.append("            const void* recorded = reader.Blob();")
                lines.append("            replay.CheckNames(\"%s\", reinterpret_cast<const GLuint*>(a%d), recorded, reader.LastBlobSize());" % (name, i))
                lines.append("        }")
        replay.append("    case %d: // %s\n    {\n%s\n        break;\n    }\n" % (index, name, "\n".join(lines)))
    table = "static const char* const kVornaGLNames[] = {\n%s\n};\nconstexpr int kVornaGLCount = %d;\n" % (
        ",\n".join("    \"%s\"" % n for n in names), len(names))
    ids = "".join("constexpr int kVornaGLId_%s = %d;\n" % (n, i) for i, n in enumerate(names))
    capture.insert(1, table + ids)
    replay.insert(1, "constexpr int kVornaGLCount = %d;\n%s\nbool ReplayCall(int code, TraceReader& reader, Replay& replay)\n{\n    switch (code)\n    {\n" % (len(names), ids))
    replay.append("    default:\n        return false;\n    }\n    return true;\n}\n")
    open(capture_path, "w").write("\n".join(capture))
    open(replay_path, "w").write("\n".join(replay))


main()
