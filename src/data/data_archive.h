#pragma once

// A bounded byte writer and reader over a buffer that someone else owns; the tower, formation and account
// payloads are built and read with it. Values are copied byte for byte, so payloads are little-endian.
class IArchive {
public:
    virtual bool Write(const void* src, int len) = 0;
    virtual bool Read(void* dst, int len) = 0;
    // The current position.
    virtual unsigned char* GetBuffer() = 0;
    // Moves by delta; the old offset, or -1 (offset kept) when the new one is outside the buffer.
    virtual int Seek(int delta) = 0;
    // Moves to pos; the old offset, or -1 (offset kept) when pos is outside the buffer.
    virtual int SeekTo(int pos) = 0;
    virtual int GetBufferOffset() = 0;
    virtual int GetLeftBufferLen() = 0;
    virtual ~IArchive() = default;
};

// The archive over a caller's buffer; without a buffer (or with no room) every write and read fails.
class CDataArchive : public IArchive {
public:
    CDataArchive(void* buffer, int size);

    // Refused (nothing copied) when src is null, len <= 0 or the bytes do not fit.
    bool Write(const void* src, int len) override;
    bool Read(void* dst, int len) override;
    unsigned char* GetBuffer() override;
    int Seek(int delta) override;
    int SeekTo(int pos) override;
    int GetBufferOffset() override { return m_nOffset; }
    int GetLeftBufferLen() override { return m_nCapacity - m_nOffset; }

    // Typed forms of Write and Read for plain values.
    template <typename T>
    bool WriteValue(const T& value) {
        return Write(&value, sizeof(T));
    }
    template <typename T>
    bool ReadValue(T& value) {
        return Read(&value, sizeof(T));
    }

private:
    bool Fits(const void* bytes, int len) const;

    int m_nOffset = 0;
    unsigned char* m_pBuffer = nullptr;
    int m_nCapacity = 0;
};
