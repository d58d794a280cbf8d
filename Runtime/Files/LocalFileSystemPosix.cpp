#include "Runtime/Files/LocalFileSystemPosix.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <pwd.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileEntryInfo.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

static Mutex s_ApplicationPathLock;
static core::string s_ApplicationPath;
static bool s_ApplicationPathSet = false;

static FILE* Stream(const FileSystemEntry& entry)
{
    return static_cast<FILE*>(entry.File());
}

// Reads up to length bytes from the stream's position into buffer and gives back the count;
// false, with the entry's error set, when the stream failed.
static bool ReadFromStream(FileSystemEntry& entry, FILE* stream, uint64_t length, void* buffer, uint64_t* bytesRead, size_t& count)
{
    count = fread(buffer, 1, size_t(length), stream);
    if (bytesRead != nullptr)
        *bytesRead = count;
    if (ferror(stream))
    {
        entry.SetError(FileSystemError::AccessDenied);
        return false;
    }
    return true;
}

static bool StatPath(const core::string& path, struct stat& status)
{
    return !path.empty() && stat(path.c_str(), &status) == 0;
}

static bool LinkStatPath(const core::string& path, struct stat& status)
{
    return !path.empty() && lstat(path.c_str(), &status) == 0;
}

core::string LocalFileSystemPosix::SystemPath(const FileSystemEntry& entry)
{
    core::string path = IsAbsolutePath(entry.Path()) ? core::string(entry.Path()) : ToAbsolutePath(entry.Path());
    if (path.size() > FileSystemEntry::kMaxPathLength)
        return core::string();
    return path;
}

bool LocalFileSystemPosix::Open(FileSystemEntry& entry, uint32_t mode, uint32_t options)
{
    (void)options;
    static const char* const kModes[] = { "rb", "wb", "r+b", "ab" };
    entry.SetHandler(this, this);
    entry.SetFile(nullptr);
    if (mode > kFileOpenAppend)
    {
        entry.SetError(FileSystemError::NotSupported);
        return false;
    }
    const core::string path = SystemPath(entry);
    FILE* stream = nullptr;
    int systemError = ENOENT;
    if (!path.empty())
    {
        errno = 0;
        stream = fopen(path.c_str(), kModes[mode]);
        // Only a missing file is created: falling back on any other failure would empty
        // an existing file that merely could not be read.
        if (stream == nullptr && mode == kFileOpenReadWrite && errno == ENOENT)
            stream = fopen(path.c_str(), "w+b");
        systemError = stream != nullptr ? 0 : errno;
    }
    if (stream != nullptr && mode == kFileOpenAppend)
        fseeko(stream, 0, SEEK_END);
    entry.SetFile(stream);
    entry.SetError(TranslateSystemError(systemError));
    return stream != nullptr;
}

bool LocalFileSystemPosix::ReadAt(FileSystemEntry& entry, uint64_t position, uint64_t length, void* buffer, uint64_t* bytesRead)
{
    FILE* stream = Stream(entry);
    if (stream == nullptr)
        return false;
    clearerr(stream);
    if (bytesRead != nullptr)
        *bytesRead = 0;
    if (fseeko(stream, off_t(position), SEEK_SET) != 0)
    {
        entry.SetError(TranslateSystemError(errno));
        return false;
    }
    size_t count = 0;
    return ReadFromStream(entry, stream, length, buffer, bytesRead, count);
}

bool LocalFileSystemPosix::Read(FileSystemEntry& entry, uint64_t length, void* buffer, uint64_t* bytesRead)
{
    FILE* stream = Stream(entry);
    if (stream == nullptr)
        return false;
    clearerr(stream);
    size_t count = 0;
    if (!ReadFromStream(entry, stream, length, buffer, bytesRead, count))
        return false;
    entry.SetError(FileSystemError::None);
    return count > 0;
}

bool LocalFileSystemPosix::WriteAt(FileSystemEntry& entry, uint64_t position, uint64_t length, const void* data, uint64_t* bytesWritten)
{
    FILE* stream = Stream(entry);
    if (stream == nullptr)
        return false;
    if (fseeko(stream, off_t(position), SEEK_SET) != 0)
    {
        entry.SetError(TranslateSystemError(errno));
        if (bytesWritten != nullptr)
            *bytesWritten = 0;
        return false;
    }
    return Write(entry, length, data, bytesWritten);
}

bool LocalFileSystemPosix::Write(FileSystemEntry& entry, uint64_t length, const void* data, uint64_t* bytesWritten)
{
    FILE* stream = Stream(entry);
    if (stream == nullptr)
        return false;
    clearerr(stream);
    const size_t count = fwrite(data, 1, size_t(length), stream);
    if (bytesWritten != nullptr)
        *bytesWritten = count;
    if (ferror(stream))
    {
        entry.SetError(FileSystemError::AccessDenied);
        return false;
    }
    return true;
}

bool LocalFileSystemPosix::Close(FileSystemEntry& entry)
{
    FILE* stream = Stream(entry);
    if (stream == nullptr)
        return true;
    entry.SetFile(nullptr);
    entry.SetError(FileSystemError::None);
    if (fclose(stream) != 0)
        entry.SetError(TranslateSystemError(errno));
    return entry.Error() == FileSystemError::None;
}

bool LocalFileSystemPosix::Seek(FileSystemEntry& entry, int64_t offset, uint32_t origin)
{
    FILE* stream = Stream(entry);
    if (stream == nullptr)
        return false;
    const int whence = origin == kSeekCurrent ? SEEK_CUR : origin == kSeekEnd ? SEEK_END : SEEK_SET;
    return fseeko(stream, off_t(offset), whence) == 0;
}

uint64_t LocalFileSystemPosix::Tell(FileSystemEntry& entry)
{
    FILE* stream = Stream(entry);
    if (stream == nullptr)
        return 0;
    const off_t position = ftello(stream);
    return position < 0 ? 0 : uint64_t(position);
}

bool LocalFileSystemPosix::Truncate(FileSystemEntry& entry, uint64_t length)
{
    if (FILE* stream = Stream(entry))
        fflush(stream);
    const core::string path = SystemPath(entry);
    return !path.empty() && truncate(path.c_str(), off_t(length)) == 0;
}

uint64_t LocalFileSystemPosix::Size(FileSystemEntry& entry)
{
    if (FILE* stream = Stream(entry))
        fflush(stream);
    struct stat status;
    return StatPath(SystemPath(entry), status) ? uint64_t(status.st_size) : 0;
}

core::string LocalFileSystemPosix::HomeFolder()
{
    Mutex::AutoLock lock(m_HomeLock);
    if (m_HomeFolder.empty())
    {
        if (const char* home = getenv("HOME"))
            m_HomeFolder = home;
        else
        {
            struct passwd record;
            struct passwd* found = nullptr;
            char buffer[4096];
            if (getpwuid_r(getuid(), &record, buffer, sizeof(buffer), &found) == 0 && found != nullptr && found->pw_dir != nullptr)
                m_HomeFolder = found->pw_dir;
        }
    }
    return m_HomeFolder;
}

core::string LocalFileSystemPosix::ToAbsolutePath(const char* path)
{
    if (path == nullptr)
        return core::string();
    if (IsAbsolutePath(path))
        return path;
    if (path[0] == '~')
        return HomeFolder() + (path + 1);
    // Without a current directory of the file system the process's working directory is the
    // one the system resolves the path against.
    core::string current = GetFileSystem().GetCurrentDirectory();
    if (current.empty())
    {
        char working[FileSystemEntry::kPathCapacity];
        if (getcwd(working, sizeof(working)) == nullptr)
            return path;
        current = working;
    }
    return JoinPath(current, path);
}

void LocalFileSystemPosix::Attach(FileSystemEntry& entry)
{
    entry.SetHandler(this, this);
}

bool LocalFileSystemPosix::ParentPath(const char* path, core::string& parent)
{
    core::string text(path);
    ConvertBackslashes(text);
    while (!text.empty() && text.back() == '/')
        text.pop_back();
    const size_t slash = text.rfind('/');
    if (slash == core::string::npos)
        return false;
    parent = text.substr(0, slash);
    return true;
}

bool LocalFileSystemPosix::IsDirectory(FileSystemEntry& entry)
{
    struct stat status;
    return StatPath(SystemPath(entry), status) && S_ISDIR(status.st_mode);
}

bool LocalFileSystemPosix::IsSymLink(FileSystemEntry& entry)
{
    struct stat status;
    return LinkStatPath(SystemPath(entry), status) && S_ISLNK(status.st_mode);
}

DateTime LocalFileSystemPosix::LastModified(FileSystemEntry& entry)
{
    struct stat status;
    return StatPath(SystemPath(entry), status) ? DateTime(uint64_t(status.st_mtime)) : DateTime {};
}

bool LocalFileSystemPosix::IsLocked(FileSystemEntry& entry)
{
    if (IsDirectory(entry))
    {
        std::set<core::string> items;
        ListDirectory(entry.Path(), 0, items);
        for (const core::string& item : items)
        {
            if (IsFileLocked(item.c_str()))
                return true;
        }
        return false;
    }
    if (!Exists(entry))
        return false;
    FileSystemEntry probe;
    probe.CopyFrom(entry);
    if (!Open(probe, kFileOpenRead, 0))
        return true;
    const int descriptor = fileno(Stream(probe));
    const bool locked = flock(descriptor, LOCK_EX | LOCK_NB) != 0;
    if (!locked)
        flock(descriptor, LOCK_UN);
    Close(probe);
    return locked;
}

bool LocalFileSystemPosix::CreateFile(FileSystemEntry& entry)
{
    const core::string path = SystemPath(entry);
    FILE* stream = path.empty() ? nullptr : fopen(path.c_str(), "w");
    if (stream == nullptr)
        return false;
    fclose(stream);
    return true;
}

bool LocalFileSystemPosix::CreateDirectory(FileSystemEntry& entry)
{
    const core::string path = SystemPath(entry);
    return !path.empty() && mkdir(path.c_str(), 0755) == 0;
}

bool LocalFileSystemPosix::Delete(FileSystemEntry& entry, bool recursive)
{
    const core::string path = SystemPath(entry);
    if (path.empty())
        return false;
    const bool isLink = IsSymLink(entry);
    if (IsDirectory(entry) && !isLink)
    {
        if (recursive)
        {
            // An incomplete listing deletes nothing: the directory could not be removed anyway.
            dynamic_array<FileEntryInfo> items(kMemTempAlloc);
            if (!Enumerate(entry, items, false, nullptr, 0))
                return false;
            // The items are this folder's, so this handler deletes them whatever else
            // might claim their paths.
            for (const FileEntryInfo& item : items)
            {
                FileSystemEntry child(item.path);
                Delete(child, true);
            }
        }
        return rmdir(path.c_str()) == 0;
    }
    // A file, or a link (to a directory or not): only the link itself goes.
    return unlink(path.c_str()) == 0;
}

bool LocalFileSystemPosix::Target(FileSystemEntry& entry, FileSystemEntry& target)
{
    if (!IsSymLink(entry))
    {
        target.SetPath(entry.Path());
        return true;
    }
    char buffer[1024];
    const ssize_t length = readlink(SystemPath(entry).c_str(), buffer, sizeof(buffer));
    if (length < 0 || size_t(length) >= sizeof(buffer))
        return false;
    buffer[length] = '\0';
    target.SetPath(buffer);
    return true;
}

bool LocalFileSystemPosix::Lock(FileSystemEntry& entry, uint32_t lockMode)
{
    if (lockMode == kFileLockRelease)
    {
        if (Stream(entry) == nullptr)
            return false;
        if (flock(fileno(Stream(entry)), LOCK_UN) != 0)
            return false;
        return Close(entry);
    }
    if (Stream(entry) == nullptr && !Open(entry, kFileOpenReadWrite, 1))
        return false;
    const int operation = ((lockMode & kFileLockExclusive) != 0 ? LOCK_EX : LOCK_SH) | LOCK_NB;
    if (flock(fileno(Stream(entry)), operation) == 0)
        return true;
    Close(entry);
    return false;
}

bool LocalFileSystemPosix::Copy(FileSystemEntry& from, FileSystemEntry& to)
{
    if (IsSymLink(from))
    {
        char target[1024];
        const ssize_t length = readlink(SystemPath(from).c_str(), target, sizeof(target));
        if (length < 0 || size_t(length) >= sizeof(target))
        {
            from.SetError(FileSystemError::Failure);
            return false;
        }
        target[length] = '\0';
        const core::string destination = SystemPath(to);
        struct stat status;
        if (LinkStatPath(destination, status) && !S_ISDIR(status.st_mode))
            unlink(destination.c_str());
        if (destination.empty() || symlink(target, destination.c_str()) != 0)
        {
            to.SetError(TranslateSystemError(errno));
            return false;
        }
        return true;
    }
    FileAccessor source;
    FileAccessor destination;
    if (!source.OpenPath(GetFileSystem().ResolvePath(from.Path()).c_str(), kFileOpenRead) ||
        !destination.OpenPath(GetFileSystem().ResolvePath(to.Path()).c_str(), kFileOpenWrite))
        return false;
    if (!CopyOpenFileContents(source, destination, source.Size()))
        return false;
    return destination.Close();
}

bool LocalFileSystemPosix::Move(FileSystemEntry& from, FileSystemEntry& to)
{
    const core::string source = ToAbsolutePath(from.Path());
    const core::string destination = ToAbsolutePath(to.Path());
    const int result = rename(source.c_str(), destination.c_str());
    from.SetError(TranslateSystemError(result == 0 ? 0 : errno));
    return from.Error() == FileSystemError::None;
}

bool LocalFileSystemPosix::ExistsWithFlags(FileSystemEntry& entry, uint32_t flags)
{
    return (flags & 1) == 0 && Exists(entry);
}

bool LocalFileSystemPosix::Enumerate(FileSystemEntry& entry, dynamic_array<FileEntryInfo>& list, bool recursive,
                                     void* userData, uint32_t filterFlags)
{
    const core::string systemPath = SystemPath(entry);
    DIR* directory = systemPath.empty() ? nullptr : opendir(systemPath.c_str());
    if (directory == nullptr)
        return false;
    core::string listed(entry.Path());
    if (listed.empty() || listed.back() != '/')
        listed += '/';
    core::string systemPrefix = systemPath;
    if (systemPrefix.back() != '/')
        systemPrefix += '/';

    bool complete = true;
    while (struct dirent* item = readdir(directory))
    {
        const char* name = item->d_name;
        if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
            continue;
        const core::string path = listed + name;
        if (!EnumeratedPathFits(path, complete))
            continue;
        const core::string itemSystemPath = systemPrefix + name;
        struct stat status;
        struct stat linkStatus;
        const bool hasStatus = stat(itemSystemPath.c_str(), &status) == 0;
        FileEntryInfo& info = list.emplace_back();
        memcpy(info.path, path.c_str(), path.size() + 1);
        info.isDirectory = hasStatus && S_ISDIR(status.st_mode);
        info.isSymbolicLink = lstat(itemSystemPath.c_str(), &linkStatus) == 0 && S_ISLNK(linkStatus.st_mode);
        info.isHidden = name[0] == '.';
        info.modified = hasStatus ? DateTime(uint64_t(status.st_mtime)) : DateTime {};
        if (IsFilteredOut(name, info.isDirectory, info.isHidden, filterFlags))
        {
            list.pop_back();
            continue;
        }
        // A linked directory is listed but never entered: links can form cycles.
        if (recursive && info.isDirectory && !info.isSymbolicLink)
        {
            FileSystemEntry child(path.c_str());
            if (!Enumerate(child, list, true, userData, filterFlags))
            {
                closedir(directory);
                return false;
            }
        }
    }
    closedir(directory);
    return complete;
}

bool LocalFileSystemPosix::Exists(FileSystemEntry& entry)
{
    const core::string path = SystemPath(entry);
    return !path.empty() && access(path.c_str(), F_OK) == 0;
}

void LocalFileSystemPosix::SetApplicationPath(const char* path)
{
    Mutex::AutoLock lock(s_ApplicationPathLock);
    s_ApplicationPath = path != nullptr ? path : "";
    s_ApplicationPathSet = true;
}

core::string LocalFileSystemPosix::GetApplicationPath()
{
    Mutex::AutoLock lock(s_ApplicationPathLock);
    if (!s_ApplicationPathSet)
    {
        char buffer[FileSystemEntry::kPathCapacity];
        const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
        if (length > 0)
            s_ApplicationPath.assign(buffer, size_t(length));
        s_ApplicationPathSet = true;
    }
    return s_ApplicationPath;
}

core::string LocalFileSystemPosix::GetApplicationContentsPath()
{
    return ::ParentPath(GetApplicationPath());
}

core::string LocalFileSystemPosix::GetManagedFolder()
{
    return JoinPath(GetDataFolder(), "Managed");
}

core::string LocalFileSystemPosix::GetDataFolder()
{
    return JoinPath(GetApplicationContentsPath(), "Data");
}

core::string LocalFileSystemPosix::GetTemporaryCacheFolder()
{
    const core::string base = GetUserAppCacheFolder();
    if (base.empty())
        return core::string();
    const core::string folder = JoinPath(base, "Caches");
    CreateDirectoryAtPath(folder.c_str());
    return folder;
}

core::string LocalFileSystemPosix::GetUserAppCacheFolder()
{
    return GetUserAppDataFolder();
}

core::string LocalFileSystemPosix::GetUserAppDataFolder()
{
    const char* home = getenv("HOME");
    if (home == nullptr)
        return core::string();
    const core::string folder = JoinPath(home, ".config/vorna3d");
    struct stat status;
    if (!(stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode)))
    {
        PrintConsole("Creating user config folder: %s\n", folder.c_str());
        mkdir(folder.c_str(), 0700);
    }
    return folder;
}
