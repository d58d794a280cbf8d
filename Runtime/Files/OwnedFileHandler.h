// A file system handler whose open entries each hold one file the handler made in Open (with
// VORNA_NEW in file memory, given to AdoptOpenFile): the byte operations go to that file, Close's
// first half deletes it, and an entry attached here has the handler as both its handler and
// accessor.
#pragma once

#include <cstdint>

#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/FileSystemError.h"
#include "Runtime/Files/FileSystemHandler.h"
#include "Runtime/Files/IFile.h"
#include "Runtime/Memory/Allocation.h"

class OwnedFileHandler : public FileSystemHandler
{
public:
    bool ReadAt(FileSystemEntry& entry, uint64_t position, uint64_t length, void* buffer, uint64_t* bytesRead) override
    {
        IFile* file = OpenFile(entry);
        return file != nullptr && file->ReadAt(position, length, buffer, bytesRead);
    }
    bool Read(FileSystemEntry& entry, uint64_t length, void* buffer, uint64_t* bytesRead) override
    {
        IFile* file = OpenFile(entry);
        return file != nullptr && file->Read(length, buffer, bytesRead);
    }
    bool WriteAt(FileSystemEntry& entry, uint64_t position, uint64_t length, const void* data, uint64_t* bytesWritten) override
    {
        IFile* file = OpenFile(entry);
        return file != nullptr && file->WriteAt(position, length, data, bytesWritten);
    }
    bool Write(FileSystemEntry& entry, uint64_t length, const void* data, uint64_t* bytesWritten) override
    {
        IFile* file = OpenFile(entry);
        return file != nullptr && file->Write(length, data, bytesWritten);
    }
    bool Seek(FileSystemEntry& entry, int64_t offset, uint32_t origin) override
    {
        IFile* file = OpenFile(entry);
        return file != nullptr && file->Seek(offset, origin);
    }
    uint64_t Tell(FileSystemEntry& entry) override
    {
        IFile* file = OpenFile(entry);
        return file != nullptr ? file->Tell() : 0;
    }
    void Attach(FileSystemEntry& entry) override { entry.SetHandler(this, this); }

protected:
    // Open's end: a valid file becomes the entry's, with this handler as its handler and
    // accessor; a null or invalid one is deleted and the entry's error set to a failure.
    bool AdoptOpenFile(FileSystemEntry& entry, IFile* file)
    {
        if (file == nullptr || !file->IsValid())
        {
            VORNA_DELETE(file, kMemFile);
            entry.SetError(FileSystemError::Failure);
            return false;
        }
        entry.SetHandler(this, this);
        entry.SetFile(file);
        return true;
    }
    static IFile* OpenFile(const FileSystemEntry& entry) { return static_cast<IFile*>(entry.File()); }

    // Deletes the entry's file and clears the entry's file and error; false when none was open.
    static bool DeleteOpenFile(FileSystemEntry& entry)
    {
        IFile* file = OpenFile(entry);
        if (file == nullptr)
            return false;
        VORNA_DELETE(file, kMemFile);
        entry.SetError(FileSystemError::None);
        entry.SetFile(nullptr);
        return true;
    }
};
