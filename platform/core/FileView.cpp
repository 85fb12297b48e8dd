#include "platform/core/FileView.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <mutex>

#include "platform/core/File.h"

namespace platform {

namespace {

// The views a bus error may come from. The kernel sends the error to the
// process, so the table is the process's own; the handler only reads it.
class BusGuard {
public:
    static constexpr size_t kSlots = 64;
    static constexpr size_t kNone = kSlots;

    // The one guard (the handler's way to it as well).
    static BusGuard& Get() {
        static BusGuard guard;
        return guard;
    }
    // The guard, its handler in place from the first use on.
    static BusGuard& Installed() {
        BusGuard& guard = Get();
        static std::once_flag once;
        std::call_once(once, [&guard] { guard.Install(); });
        return guard;
    }

    size_t PageSize() const { return m_pageSize; }

    // A free slot for [begin, end), or kNone when all are taken.
    size_t Add(uintptr_t begin, uintptr_t end, std::atomic<bool>* cut) {
        for (size_t i = 0; i < kSlots; ++i) {
            Slot& slot = m_slots[i];
            bool taken = false;
            if (slot.taken.compare_exchange_strong(taken, true)) {
                slot.cut.store(cut);
                slot.end.store(end);
                // Last: the handler matches a slot by its start.
                slot.begin.store(begin);
                return i;
            }
        }
        return kNone;
    }

    void Remove(size_t i) {
        Slot& slot = m_slots[i];
        slot.begin.store(0);
        slot.end.store(0);
        slot.cut.store(nullptr);
        slot.taken.store(false);
    }

private:
    struct Slot {
        std::atomic<bool> taken{false};
        std::atomic<uintptr_t> begin{0};
        std::atomic<uintptr_t> end{0};
        std::atomic<std::atomic<bool>*> cut{nullptr};
    };

    BusGuard() : m_pageSize(static_cast<size_t>(sysconf(_SC_PAGESIZE))) {}

    void Install() {
        struct sigaction action {};
        action.sa_sigaction = &BusGuard::OnBusError;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        sigaction(SIGBUS, &action, &m_previous);
    }

    // A read past the end of a file cut shorter while mapped: the rest of
    // the view becomes zeros and the read goes on; any other bus error is
    // handled as it was before the guard.
    static void OnBusError(int signal, siginfo_t* info, void* context) {
        BusGuard& guard = Get();
        // Only a fault has an address (a bus error sent by kill has none).
        const auto at = info->si_code > 0 ? reinterpret_cast<uintptr_t>(info->si_addr) : 0;
        for (Slot& slot : guard.m_slots) {
            const uintptr_t begin = slot.begin.load();
            const uintptr_t end = slot.end.load();
            if (at == 0 || begin == 0 || at < begin || at >= end) {
                continue;
            }
            const uintptr_t page = at & ~(uintptr_t{guard.m_pageSize} - 1);
            // The file has nothing from this page on (the page that holds its
            // end is still mapped): zeros in their place.
            void* zeros = mmap(reinterpret_cast<void*>(page), end - page, PROT_READ,
                               MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
            if (zeros != MAP_FAILED) {
                if (std::atomic<bool>* cut = slot.cut.load()) {
                    cut->store(true);
                }
                return;
            }
            break;
        }
        const struct sigaction& previous = guard.m_previous;
        if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
            previous.sa_sigaction(signal, info, context);
            return;
        }
        if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN &&
            previous.sa_handler != nullptr) {
            previous.sa_handler(signal);
            return;
        }
        // As without the guard: the program ends on it.
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        sigaction(SIGBUS, &fallback, nullptr);
        raise(SIGBUS);
    }

    const size_t m_pageSize;
    std::array<Slot, kSlots> m_slots;
    struct sigaction m_previous {};
};

}  // namespace

std::unique_ptr<FileView> FileView::Map(const File& file, int64_t offset, size_t length,
                                        CutFlag cut) {
    BusGuard& guard = BusGuard::Installed();
    if (!file.IsOpen() || length == 0 || offset < 0 ||
        static_cast<size_t>(offset) % guard.PageSize() != 0 || !cut) {
        return nullptr;
    }
    // Had before anything is mapped: no memory for it leaves nothing behind.
    std::unique_ptr<FileView> view(new FileView(offset, std::move(cut)));
    // Populated at once: one call instead of a fault every few pages.
    void* at = mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file.Descriptor(),
                    static_cast<off_t>(offset));
    if (at == MAP_FAILED) {
        return nullptr;
    }
    const auto begin = reinterpret_cast<uintptr_t>(at);
    const size_t slot = guard.Add(begin, begin + length, view->cut_.get());
    if (slot == BusGuard::kNone) {
        munmap(at, length);
        return nullptr;
    }
    view->data_ = static_cast<char*>(at);
    view->size_ = length;
    view->slot_ = slot;
    return view;
}

FileView::FileView(int64_t offset, CutFlag cut) : offset_(offset), cut_(std::move(cut)) {}

FileView::~FileView() {
    if (data_ != nullptr) {
        BusGuard::Installed().Remove(slot_);
        munmap(data_, size_);
    }
}

size_t FileView::PageSize() {
    return BusGuard::Installed().PageSize();
}

}  // namespace platform
