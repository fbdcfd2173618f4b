/*
 * Copies bytes between the caller and a borrowed buffer at one shared offset, which a successful
 * Write or Read moves forward by the bytes copied. Fits guards both, so a refused call leaves the
 * offset alone. A payload written here is therefore read back after SeekTo(0).
 */
#include "data/data_archive.h"

#include <cstring>

CDataArchive::CDataArchive(void* buffer, int size) {
    if (buffer && size > 0) {
        m_pBuffer = static_cast<unsigned char*>(buffer);
        m_nCapacity = size;
    }
}

bool CDataArchive::Fits(const void* bytes, int len) const {
    return bytes && m_pBuffer && len > 0 && len <= m_nCapacity - m_nOffset;
}

bool CDataArchive::Write(const void* src, int len) {
    if (!Fits(src, len)) return false;
    memcpy(m_pBuffer + m_nOffset, src, static_cast<size_t>(len));
    m_nOffset += len;
    return true;
}

bool CDataArchive::Read(void* dst, int len) {
    if (!Fits(dst, len)) return false;
    memcpy(dst, m_pBuffer + m_nOffset, static_cast<size_t>(len));
    m_nOffset += len;
    return true;
}

unsigned char* CDataArchive::GetBuffer() {
    return m_pBuffer ? m_pBuffer + m_nOffset : nullptr;
}

int CDataArchive::Seek(int delta) {
    // Widened before adding, so a large delta cannot wrap round; the target may equal the
    // capacity.
    const long long target = static_cast<long long>(m_nOffset) + delta;
    if (target < 0 || target > m_nCapacity) return -1;
    const int old = m_nOffset;
    m_nOffset = static_cast<int>(target);
    return old;
}

int CDataArchive::SeekTo(int pos) {
    if (pos < 0 || pos > m_nCapacity) return -1;
    const int old = m_nOffset;
    m_nOffset = pos;
    return old;
}
