// The 3D layer the game draws with: the objects, types and constants of the
// device interface it was written against, under their published names, as
// a small interface of our own. Three devices sit behind it: OpenGL (gl/:
// OpenGL 3.3 core on the desktop, WebGL2 in the browser) and Direct3D 9
// (d3d9/, Windows) for the real program, and an in-memory recording device
// (headless/) for tests. Every method that fails raises support::error carrying the
// failing result code; only CheckDeviceFormat answers a code instead.
//
// It offers what the game asks of it and no more: the constants here are
// the values the game passes (and the codes and starting values the layer
// itself answers with), and a call with any other value raises
// D3DERR_INVALIDCALL with a text naming the call, the value and what is
// supported, so that a new caller learns at once what is missing.
//
// Objects are reference-counted through std::shared_ptr: storing a new one
// in a slot releases the one it replaces, and resetting the last holder
// releases the object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace d3d {

using HRESULT = int32_t;

// Result codes.
inline constexpr HRESULT D3D_OK = 0;
inline constexpr HRESULT D3DERR_INVALIDCALL = static_cast<HRESULT>(0x8876086C);
inline constexpr HRESULT D3DERR_NOTAVAILABLE = static_cast<HRESULT>(0x8876086A);
inline constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = static_cast<HRESULT>(0x8876017C);
inline constexpr HRESULT D3DERR_DEVICELOST = static_cast<HRESULT>(0x88760868);
inline constexpr HRESULT D3DERR_NOTFOUND = static_cast<HRESULT>(0x88760866);
inline constexpr HRESULT D3DXERR_INVALIDDATA = static_cast<HRESULT>(0x88760B59);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);

// Formats: the back buffer's and the cubie textures', the frame picture's
// texture (asked for as the file's own, with a colour key), the depth buffer's.
inline constexpr uint32_t D3DFMT_UNKNOWN = 0;
inline constexpr uint32_t D3DFMT_A8R8G8B8 = 21;
inline constexpr uint32_t D3DFMT_R5G6B5 = 23;
inline constexpr uint32_t D3DFMT_D16 = 80;

// Adapter, device type, usage, resource type, creation flags.
inline constexpr uint32_t D3DADAPTER_DEFAULT = 0;
inline constexpr uint32_t D3DDEVTYPE_HAL = 1;
inline constexpr uint32_t D3DUSAGE_DEPTHSTENCIL = 2;
inline constexpr uint32_t D3DRTYPE_SURFACE = 1;
inline constexpr uint32_t D3DCREATE_SOFTWARE_VERTEXPROCESSING = 32;

// Presentation.
inline constexpr uint32_t D3DMULTISAMPLE_NONE = 0;
inline constexpr uint32_t D3DSWAPEFFECT_FLIP = 2;
inline constexpr uint32_t D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000u;

// Render states and the values the game sets them to. A new device starts
// with culling of counter-clockwise faces and the blend factors ONE and
// ZERO (a plain write), which the game sets only away from.
inline constexpr uint32_t D3DRS_ZENABLE = 7;
inline constexpr uint32_t D3DRS_SRCBLEND = 19;
inline constexpr uint32_t D3DRS_DESTBLEND = 20;
inline constexpr uint32_t D3DRS_CULLMODE = 22;
inline constexpr uint32_t D3DRS_ALPHABLENDENABLE = 27;
inline constexpr uint32_t D3DRS_LIGHTING = 137;
inline constexpr uint32_t D3DZB_TRUE = 1;
inline constexpr uint32_t D3DCULL_NONE = 1;
inline constexpr uint32_t D3DCULL_CCW = 3;
inline constexpr uint32_t D3DBLEND_ZERO = 1;
inline constexpr uint32_t D3DBLEND_ONE = 2;
inline constexpr uint32_t D3DBLEND_SRCALPHA = 5;
inline constexpr uint32_t D3DBLEND_INVSRCALPHA = 6;

// Transforms.
inline constexpr uint32_t D3DTS_VIEW = 2;
inline constexpr uint32_t D3DTS_PROJECTION = 3;
inline constexpr uint32_t D3DTS_WORLD = 256;

// Clearing.
inline constexpr uint32_t D3DCLEAR_TARGET = 1;
inline constexpr uint32_t D3DCLEAR_ZBUFFER = 2;

// Primitives: the cubies' triangle lists, the overlay's strip.
inline constexpr uint32_t D3DPT_TRIANGLELIST = 4;
inline constexpr uint32_t D3DPT_TRIANGLESTRIP = 5;

// Memory pools: vertex buffers in the default pool, textures managed.
inline constexpr uint32_t D3DPOOL_DEFAULT = 0;
inline constexpr uint32_t D3DPOOL_MANAGED = 1;

// Picture loading.
inline constexpr int32_t D3DX_DEFAULT = -1;
inline constexpr uint32_t D3DX_FILTER_POINT = 2;
inline constexpr uint32_t D3DX_FILTER_LINEAR = 3;

struct D3DVECTOR {
    float x, y, z;
};

// Row-vector convention: a point p transforms as p * M, the translation in
// the fourth row.
struct D3DMATRIX {
    float m[4][4];
};

struct D3DRECT {
    int32_t x1, y1, x2, y2;
};

// The 13 fields handed to CreateDevice, in their published order.
struct D3DPRESENT_PARAMETERS {
    uint32_t BackBufferWidth;
    uint32_t BackBufferHeight;
    uint32_t BackBufferFormat;
    uint32_t BackBufferCount;
    uint32_t MultiSampleType;
    uint32_t SwapEffect;
    uint32_t hDeviceWindow;
    uint32_t Windowed;
    uint32_t EnableAutoDepthStencil;
    uint32_t AutoDepthStencilFormat;
    uint32_t Flags;
    uint32_t FullScreen_RefreshRateInHz;
    uint32_t FullScreen_PresentationInterval;
};

class IDirect3DVertexBuffer8 {
public:
    virtual ~IDirect3DVertexBuffer8() = default;
    // Copies count bytes from source into the buffer at offset. A copy that
    // would run past the end raises and writes nothing.
    virtual void write(uint32_t offset, uint32_t count, const void* source) = 0;
};

// The runtime's upload helper: copies count bytes from source into the
// buffer at offset (flags are always 0); a copy past the buffer's end raises
// and writes nothing.
inline HRESULT D3DVertexBuffer8SetData(IDirect3DVertexBuffer8& buffer, uint32_t offset, uint32_t count,
                                       uint32_t /*flags*/, const void* source) {
    buffer.write(offset, count, source);
    return D3D_OK;
}

class IDirect3DBaseTexture8 {
public:
    virtual ~IDirect3DBaseTexture8() = default;
};

class IDirect3DTexture8 : public IDirect3DBaseTexture8 {};

class IDirect3DDevice8 {
public:
    virtual ~IDirect3DDevice8() = default;
    virtual std::shared_ptr<IDirect3DVertexBuffer8> CreateVertexBuffer(uint32_t length, uint32_t usage,
                                                                       uint32_t fvf, uint32_t pool) = 0;
    virtual void SetVertexShader(uint32_t handle) = 0;
    virtual void SetRenderState(uint32_t state, uint32_t value) = 0;
    virtual void SetTransform(uint32_t kind, const D3DMATRIX& matrix) = 0;
    virtual void Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, uint32_t color, float z,
                       uint32_t stencil) = 0;
    virtual void BeginScene() = 0;
    virtual void EndScene() = 0;
    virtual void SetTexture(uint32_t stage, const std::shared_ptr<IDirect3DBaseTexture8>& texture) = 0;
    virtual void SetStreamSource(uint32_t stream, const std::shared_ptr<IDirect3DVertexBuffer8>& buffer,
                                 uint32_t stride) = 0;
    virtual void DrawPrimitive(uint32_t primitive_type, uint32_t start_vertex, uint32_t primitive_count) = 0;
    virtual void Present(const D3DRECT* source, const D3DRECT* dest, uint32_t override_window,
                         const void* dirty_region) = 0;
};

class IDirect3D8 {
public:
    virtual ~IDirect3D8() = default;
    // Answers D3D_OK (0) when the format can be used; never raises.
    virtual HRESULT CheckDeviceFormat(uint32_t adapter, uint32_t device_type, uint32_t adapter_format,
                                      uint32_t usage, uint32_t resource_type, uint32_t check_format) = 0;
    virtual std::shared_ptr<IDirect3DDevice8> CreateDevice(uint32_t adapter, uint32_t device_type,
                                                           uint32_t focus_window, uint32_t behaviour_flags,
                                                           D3DPRESENT_PARAMETERS& params) = 0;
};

// The picture-loading helper object.
class D3DX8 {
public:
    virtual ~D3DX8() = default;
    // width/height/mip_levels may be D3DX_DEFAULT; format D3DFMT_UNKNOWN is
    // the file's own, made A8R8G8B8; colour_key 0 means none, otherwise
    // texels whose RGB equals the key's become transparent black. A missing
    // or unreadable picture raises an error naming the file.
    virtual std::shared_ptr<IDirect3DTexture8> CreateTextureFromFileEx(
        IDirect3DDevice8& device, const std::string& path, int32_t width, int32_t height, int32_t mip_levels,
        uint32_t usage, uint32_t format, uint32_t pool, uint32_t filter, uint32_t mip_filter,
        uint32_t colour_key, void* source_info, void* palette) = 0;

    // Starts reading and decoding a picture file on a thread of its own, so
    // that a later CreateTextureFromFileEx of the same file, size, format,
    // filter and key takes it, texels or error, instead of reading the file
    // then. A loader that cannot read ahead does nothing.
    virtual void ReadAheadFromFileEx(const std::string& /*path*/, int32_t /*width*/, int32_t /*height*/,
                                     uint32_t /*format*/, uint32_t /*filter*/, uint32_t /*colour_key*/) {}
    // Waits for the pictures still being read ahead and forgets those no
    // texture took.
    virtual void ForgetReadAhead() {}
};

// The root object from which the device-creating object is asked.
class DirectX8 {
public:
    virtual ~DirectX8() = default;
    virtual std::shared_ptr<IDirect3D8> Direct3DCreate() = 0;
};

}  // namespace d3d
