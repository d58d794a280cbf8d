// The one object through which canvases join the frame: the ordered list of top-level canvases
// (roots and nested canvases that override sorting) and, per canvas, the renderers with pending
// changes. Made by the canvas class initialiser, destroyed by its clean-up.
#pragma once

#include <map>

#include "Runtime/Utilities/dynamic_array.h"

class Camera;

namespace UI
{
class Canvas;
class CanvasRenderer;

class CanvasManager
{
public:
    CanvasManager();
    CanvasManager(const CanvasManager&) = delete;
    CanvasManager& operator=(const CanvasManager&) = delete;

    // Nothing when listed. An effective overlay goes before the first canvas whose sorting
    // order is greater; any other canvas is appended.
    void AddCanvas(Canvas& canvas);
    // Unlists the canvas and drops its dirty set.
    void RemoveCanvas(Canvas& canvas);
    // Lower effective mode first; camera canvases farther first; overlays by lower sorting
    // order; otherwise lower instance ID.
    void SortCanvases();
    void MarkAllHierarchyDirty();
    const dynamic_array<Canvas*>& GetCanvases() const { return m_Canvases; }
    // The canvas's index in the list, or the list's size.
    int32_t GetCanvasIndex(const Canvas& canvas) const;

    // Only for a canvas whose game object is active.
    void AddDirtyRenderer(Canvas* canvas, CanvasRenderer& renderer);
    void RemoveDirtyRenderer(Canvas* canvas, CanvasRenderer& renderer);
    // Syncs every pending renderer of the canvas in set order, then empties its set.
    void SyncDirtyRenderers(Canvas& canvas);
    size_t GetDirtyRendererCount(const Canvas& canvas) const;

    // Frame hooks, in frame order (all on the main thread).
    // Fits every listed canvas to its display or camera.
    static void UpdateCanvasRectTransforms();
    // Places every camera-space canvas in front of its camera.
    static void UpdateCameraCanvasPlacement();
    // Tells scripts that canvases are about to render, then starts batching for every listed
    // canvas (nested canvases follow).
    static void EmitWillRenderAndBatch();
    // Queues every world-space canvas for every off-screen and then every on-screen camera.
    static void PrepareCanvasesForCameras();
    // Queues every camera-space canvas for its camera.
    static void AddCameraCanvasesToCameras();
    // After the display's cameras: the display's overlay canvases drawn over the screen.
    static void RenderOverlays(int displayIndex);
    // A camera rendered on its own: the world-space canvases and the camera's own camera-space
    // canvases queued for it, whether or not it is enabled.
    static void RenderCanvasesForCamera(Camera* camera);
    // Fills the manager's entries of the player loop's hook table and the standalone-render
    // callback, or clears them.
    static void InstallFrameHooks();
    static void UninstallFrameHooks();

private:
    // One canvas's pending renderers, visited by instance ID so that a sync has a fixed order.
    // Marks append (a renderer is marked many times a frame, and a tree node per mark cost an
    // allocation and a search); the list is sorted and made unique when it is read, and a removed
    // renderer leaves a null entry until then.
    class DirtyList
    {
    public:
        void Add(CanvasRenderer& renderer);
        void Remove(CanvasRenderer& renderer);
        size_t Count() const;
        // Takes the unique renderers out in instance-ID order, leaving the list empty.
        void TakeInto(dynamic_array<CanvasRenderer*>& out);

    private:
        struct Entry
        {
            int32_t instanceID;
            CanvasRenderer* renderer;
        };
        void Sort();
        void Compact();

        dynamic_array<Entry> m_Entries{kMemManager};
        // Ascending (and so unique) IDs, or descending ones: objects made at run time take ever
        // lower IDs, and renderers are often marked in the order they were made.
        bool m_Sorted = true;
        bool m_Descending = true;
        size_t m_Removed = 0;
        size_t m_CompactedSize = 0;
    };

    dynamic_array<Canvas*> m_Canvases;
    std::map<Canvas*, DirtyList> m_DirtyRenderers;
};

// Null outside the canvas class's life.
CanvasManager* GetCanvasManager();
void CreateCanvasManager();
void DestroyCanvasManager();
}
