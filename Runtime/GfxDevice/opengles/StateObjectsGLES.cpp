/*
 * Translates render-state descriptions into records that hold both the description and its GL
 * values. The Make functions start from a zero-filled record, copy the description and fill in the
 * GL fields; the blend record also carries the class of its equations. IsBlendingEnabled reads the
 * translated factors, so it needs a record from MakeBlendStateGL.
 */
#include "Runtime/GfxDevice/opengles/StateObjectsGLES.h"

#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/TranslateGLES.h"

namespace stateobjectsgles
{
uint8_t EquationClass(uint8_t operation)
{
    // Operations outside both groups, such as 0 or 20, need no special class and give 0.
    if (operation == 3 || operation == 4)
        return kBlendEquationMinMax;
    if (operation >= 21 && operation <= 35)
        return kBlendEquationAdvanced;
    return 0;
}
}

DeviceBlendState GLES::MakeBlendStateGL(const BlendStateDesc& desc)
{
    DeviceBlendState state{};
    state.desc = desc;
    // GL factor and equation enums fit in 16 bits, for example GL_FUNC_ADD is 0x8006, so the casts
    // lose nothing.
    state.srcColor = (uint16_t)TranslateBlendFactor(desc.srcColor);
    state.dstColor = (uint16_t)TranslateBlendFactor(desc.dstColor);
    state.srcAlpha = (uint16_t)TranslateBlendFactor(desc.srcAlpha);
    state.dstAlpha = (uint16_t)TranslateBlendFactor(desc.dstAlpha);
    state.colorEquation = (uint16_t)TranslateBlendEquation(desc.colorOp);
    state.alphaEquation = (uint16_t)TranslateBlendEquation(desc.alphaOp);
    // Colour and alpha classes are merged as bits: operation 3 for colour and 21 for alpha give 1
    // | 2 = 3.
    state.equationClass =
        stateobjectsgles::EquationClass(desc.colorOp) | stateobjectsgles::EquationClass(desc.alphaOp);
    return state;
}

DeviceDepthState GLES::MakeDepthStateGL(const DepthStateDesc& desc)
{
    DeviceDepthState state{};
    state.desc = desc;
    state.depthFunc = (uint16_t)TranslateCompareFunction(desc.depthFunc);
    return state;
}

DeviceStencilState GLES::MakeStencilStateGL(const StencilStateDesc& desc)
{
    DeviceStencilState state{};
    state.desc = desc;
    state.frontCompare = (uint16_t)TranslateCompareFunction(desc.frontCompare);
    state.frontPass = (uint16_t)TranslateStencilOperation(desc.frontPass);
    state.frontFail = (uint16_t)TranslateStencilOperation(desc.frontFail);
    state.frontZFail = (uint16_t)TranslateStencilOperation(desc.frontZFail);
    state.backCompare = (uint16_t)TranslateCompareFunction(desc.backCompare);
    state.backPass = (uint16_t)TranslateStencilOperation(desc.backPass);
    state.backFail = (uint16_t)TranslateStencilOperation(desc.backFail);
    state.backZFail = (uint16_t)TranslateStencilOperation(desc.backZFail);
    return state;
}

bool GLES::IsBlendingEnabled(const DeviceBlendState& state)
{
    // A zero-filled record counts as blending, as its source factors are 0 and not GL_ONE.
    return !(state.srcColor == GL_ONE && state.dstColor == GL_ZERO && state.srcAlpha == GL_ONE &&
             state.dstAlpha == GL_ZERO);
}
