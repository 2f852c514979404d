// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "shared/system_error_text.h"

#include <cerrno>

namespace quorvel {

// The cases go by the errno names, whose numbers differ between systems. ENOENT alone does not
// tell a missing file from a missing folder, so its words cover both.
std::string SystemErrorText(int error) {
    switch (error) {
        case ENOENT: return "нет такого файла или папки";
        case EACCES:
        case EPERM: return "нет доступа";
        case EISDIR: return "это папка, а не файл";
        case ENOTDIR: return "часть пути не является папкой";
        case ENAMETOOLONG: return "слишком длинное имя файла или путь";
        case ELOOP: return "ссылки на файл образуют петлю";
        case EROFS: return "файловая система доступна только для чтения";
        case ENOSPC: return "на диске не хватает места";
#ifdef EDQUOT
        // Not every C library defines this name, and a case for an undefined one would not
        // compile; the same holds for the other names under #ifdef.
        case EDQUOT: return "превышена дисковая квота";
#endif
        case EFBIG: return "файл слишком велик";
        case EMFILE:
        case ENFILE: return "открыто слишком много файлов";
        case EIO: return "ошибка ввода-вывода";
        case EBUSY: return "файл занят";
#ifdef ETXTBSY
        case ETXTBSY: return "файл занят работающей программой";
#endif
        case EEXIST: return "файл уже существует";
        case EXDEV: return "файл находится на другом диске";
        case ENOMEM: return "не хватает памяти";
        case EINVAL: return "недопустимое имя или действие";
        case ENXIO:
        case ENODEV: return "нет такого устройства";
        // EWOULDBLOCK has no case of its own: on Linux it equals EAGAIN, and two equal labels do
        // not compile.
        case EAGAIN: return "файл временно недоступен";
        case EINTR: return "действие прервано";
        case EBADF: return "файл не открыт";
        case ENOTEMPTY: return "папка не пуста";
#ifdef EOVERFLOW
        case EOVERFLOW: return "файл слишком велик для чтения";
#endif
#ifdef ESTALE
        case ESTALE: return "файл на сетевом диске больше недоступен";
#endif
#ifdef EOPNOTSUPP
        case EOPNOTSUPP: return "файловая система не поддерживает это действие";
#endif
        default: return "системная ошибка номер " + std::to_string(error);
    }
}

std::string SystemErrorText(const std::error_code& error) {
    // Windows' own error numbers map onto the portable ones where there is one.
    const std::error_condition portable = error.default_error_condition();
    // Windows' error 5, access denied, becomes EACCES here and reads "нет доступа"; looked up
    // unmapped, 5 would be taken for EIO.
    if (portable.category() == std::generic_category()) return SystemErrorText(portable.value());
    // Still a number of its own category, so it must not go through the errno table, where it
    // could match an unrelated case.
    return "системная ошибка номер " + std::to_string(error.value());
}

}  // namespace quorvel
